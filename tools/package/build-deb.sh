#!/usr/bin/env bash
# Builds the game's Debian packages the way Debian builds them
# (dpkg-buildpackage with debian/), and moves them into the build folder:
# BUILD_DIR/tidy-rooms_<version>_<arch>.deb and tidy-rooms-data_<version>_all.deb.
# As root it first installs the Debian packages the build needs (the
# Build-Depends of debian/control); otherwise it prints the one command to run.
# Prints the program's package last.
#
#   tools/package/build-deb.sh [BUILD_DIR]
#
# The build happens in debian/'s own build folder (obj-<triplet>/, which
# dpkg-buildpackage's clean step empties first); the tests and benchmarks are
# not built. Two builds of one commit give the same files: the dates come from
# debian/changelog (SOURCE_DATE_EPOCH).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"

# dpkg-checkbuilddeps, run by dpkg-buildpackage, names what is missing.
tools/setup.sh dpkg-dev debhelper
build_depends="$(sed -n '/^Build-Depends:/,/^[A-Z]/p' debian/control | sed '1s/^Build-Depends://; /^[A-Z]/d' |
                 tr ',' '\n' | sed 's/(.*)//; s/^[[:space:]]*//; s/[[:space:]]*$//' | grep -v '^debhelper-compat' | grep .)"
# shellcheck disable=SC2086  # one package name a word
tools/setup.sh build-essential $build_depends

mkdir -p "$build"
dpkg-buildpackage -b -us -uc >"$build/dpkg-buildpackage.log" 2>&1 || {
  tail -n 60 "$build/dpkg-buildpackage.log" >&2
  echo "dpkg-buildpackage failed: the whole log is $build/dpkg-buildpackage.log" >&2
  exit 1
}
# dpkg-buildpackage writes its results beside the source folder.
version="$(dpkg-parsechangelog -S Version)"
arch="$(dpkg --print-architecture)"
for f in tidy-rooms_"${version}_${arch}".deb tidy-rooms-data_"${version}"_all.deb \
         tidy-rooms-dbgsym_"${version}_${arch}".deb tidy-rooms_"${version}_${arch}".buildinfo \
         tidy-rooms_"${version}_${arch}".changes; do
  [ -f "../$f" ] && mv -f "../$f" "$build/"
done
deb="$build/tidy-rooms_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "dpkg-buildpackage made no $deb" >&2; exit 1; }
echo "$build/tidy-rooms-data_${version}_all.deb"
echo "$deb"
