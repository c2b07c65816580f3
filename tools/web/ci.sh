#!/usr/bin/env bash
# CI stage: the game in a real browser. On a fresh Debian 12 machine (as
# root) it installs emscripten and chromium, the browser tests' npm packages,
# builds the libraries (cached outside the repository, reused when present),
# the web version and the desktop build the tests compare with, then runs the
# browser tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
start=$SECONDS
tools/setup.sh --test
tools/web/setup.sh
(cd tools/web && npm ci --no-audit --no-fund --loglevel=error)
# The desktop build the pictures are compared with (./test has usually made it).
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target tidy-rooms >/dev/null
tools/web/build.sh build-web/site
echo "web stage: built in $((SECONDS - start)) s"
(cd tools/web && node --test --test-concurrency=1 tests/)
echo "web stage: done in $((SECONDS - start)) s"
