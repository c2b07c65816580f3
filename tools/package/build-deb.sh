#!/usr/bin/env bash
# Builds the game's Debian package: build/tidy-rooms_<version>_<arch>.deb
# (or in the build folder given). As root it first installs the Debian
# packages the build needs; otherwise it prints the one command to run.
#
#   tools/package/build-deb.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"

tools/setup.sh
# dpkg-shlibdeps computes the package's library dependencies (CPack finds the
# programs to give it with file); help2man writes the manual page from --help.
tools/setup.sh dpkg-dev file help2man gzip

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target tidy-rooms tidy-asset-list tidy-man tidy-changelog
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
version="$("$build/tidy-rooms" --version | sed -n '1s/.* //p')"
deb="$build/tidy-rooms_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "cpack made no $deb" >&2; exit 1; }
echo "$deb"
