#!/usr/bin/env bash
# Builds the game for the browser into a folder any static web host can
# serve: index.html, tidy-rooms.js, tidy-rooms.wasm and tidy-rooms.data (the
# packed assets).
#
# Usage: tools/web/build.sh [OUT_DIR]      (default: build-web/site)
# The libraries come from tools/web/deps.sh (built once, then cached).
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
out="${1:-build-web/site}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
deps="$(tools/web/deps.sh)"
jobs="${JOBS:-$(nproc)}"

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTIDY_TESTS=OFF -DTIDY_BENCH=OFF \
  -DTIDY_WEB_DEPS="$deps" >/dev/null
cmake --build build-web -j"$jobs" --target tidy-rooms

mkdir -p "$out"
cp build-web/tidy-rooms.js build-web/tidy-rooms.wasm build-web/tidy-rooms.data tools/web/index.html "$out/"
echo "web build: $(cd "$out" && pwd)"
