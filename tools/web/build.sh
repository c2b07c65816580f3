#!/usr/bin/env bash
# Builds the game for the browser into a folder any static web host can
# serve: index.html, tidy-rooms.js, tidy-rooms.wasm and tidy-rooms.data (the
# packed assets).
#
# Usage: tools/web/build.sh [OUT_DIR]      (default: build-web/site)
# The libraries come from tools/web/deps.sh (built once, then cached); the
# build itself goes to $TIDY_WEB_BUILD (default build-web).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${TIDY_WEB_BUILD:-build-web}"
out="${1:-$build/site}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
deps="$(tools/web/deps.sh)"
jobs="${JOBS:-$(nproc)}"

# What the page downloads: the assets the game reads at run time, with the
# pictures recompressed losslessly (optipng; each result is cached by the
# picture's contents, so only new or changed pictures cost time). Left out:
# the art sources (art-src/, and rooms/: the room backgrounds as drawings;
# the room files the game reads are roomdata/), and the font no scene names.
mkdir -p "$build"
stage="$(cd "$build" && pwd)/packed-assets"  # (build/assets is a link to the checkout's)
pngcache="$(dirname "$deps")/png"
mkdir -p "$stage" "$pngcache"
rsync -a --delete --exclude '/art-src/' --exclude '/rooms/' --exclude '/fonts/Quicksand-Regular.ttf' assets/ "$stage/"
export pngcache
find "$stage" -name '*.png' -print0 | xargs -0 -P "$jobs" -n 16 sh -c '
  for f in "$@"; do
    key="$(sha256sum "$f" | cut -c1-32)"
    if [ ! -f "$pngcache/$key.png" ]; then
      optipng -quiet -o2 -strip all -out "$pngcache/$key.tmp.png" "$f" && mv "$pngcache/$key.tmp.png" "$pngcache/$key.png"
    fi
    cp "$pngcache/$key.png" "$f"
  done' sh
# The link packs the folder: it reruns when the folder's contents change.
sum="$(cd "$stage" && find . -type f -print0 | sort -z | xargs -0 sha256sum | sha256sum)"
[ "$(cat "$stage.stamp" 2>/dev/null)" = "$sum" ] || echo "$sum" > "$stage.stamp"

# TIDY_WERROR: ./test turns warnings into errors under CI and with --all.
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTIDY_TESTS=OFF -DTIDY_BENCH=OFF \
  -DTIDY_WEB_DEPS="$deps" -DTIDY_WEB_ASSETS="$stage" -DTIDY_WERROR="${TIDY_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"$jobs" --target tidy-rooms

mkdir -p "$out"
cp "$build/tidy-rooms.js" "$build/tidy-rooms.wasm" "$build/tidy-rooms.data" tools/web/index.html "$out/"
echo "web build: $(cd "$out" && pwd)"
