#!/usr/bin/env bash
# Builds the game for the browser into a folder any static web host can
# serve: index.html, tidy-rooms.js, tidy-rooms.wasm, tidy-rooms.data (the
# assets of the first download), packages/ (the rooms and the music, fetched
# afterwards: tools/web/pack.py), the web app manifest with its icons, and
# sw.js, the service worker that keeps this version's files for offline play.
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
# pictures recompressed losslessly: optipng picks the smallest colour type
# and bit depth and drops metadata, then zopflipng deflates them anew (6 %
# smaller than zlib's best overall, but slow: all of them took 4 minutes on
# 4 cores). Each result is cached by the picture's contents, so only new or
# changed pictures cost time. Left out: the art sources (art-src/, and
# rooms/: the room backgrounds as drawings; the room files the game reads
# are roomdata/), and the font no scene names. The fonts keep the Unicode
# blocks of the game's languages (tools/web/fonts.py: Quicksand Bold 96 ->
# 61 KB, DejaVu Sans, which draws only the frame-rate counter, 760 -> 59 KB),
# then every text is checked to have its glyphs there.
mkdir -p "$build"
stage="$(cd "$build" && pwd)/packed-assets"  # (build/assets is a link to the checkout's)
optcache="$(dirname "$deps")/png"            # optipng's results
zopcache="$(dirname "$deps")/png-zopfli"     # then zopflipng's
mkdir -p "$stage" "$optcache" "$zopcache"
rsync -a --delete --exclude '/art-src/' --exclude '/rooms/' --exclude '/fonts/Quicksand-Regular.ttf' assets/ "$stage/"
/usr/bin/python3 -B tools/web/fonts.py "$stage"
# Then each picture as WebP where that is smaller than the PNG above (all
# of them today; see docs/benchmarks.md): near-lossless at the level
# tools/art/webp-levels.txt gives the picture, 100 being lossless.
# tools/art/compare_pictures.py --levels writes that table: for each
# picture the strongest level at which its copy shows no visible difference
# (PSNR >= 45 dB and SSIM >= 0.995 against the picture, over black and over
# white). cwebp's -near_lossless N moves a pixel by a few levels only where
# it differs from a neighbour by as much, so smooth areas keep their exact
# colours. A picture not measured, or changed since (its hash differs),
# goes lossless. -exact keeps the colour of transparent pixels, which the
# renderer's filtering blends in at the edges. Cached by contents and level.
# One pass a picture: its hash (the staged file is still the checkout's, as
# rsync copied it) keys every cache and is the one the table checks.
webpcache="$(dirname "$deps")/webp"
levels="$PWD/tools/art/webp-levels.txt"
mkdir -p "$webpcache"
export optcache zopcache webpcache stage levels
find "$stage" -name '*.png' -print0 | xargs -0 -P "$jobs" -n 4 sh -c '
  for f in "$@"; do
    key="$(sha256sum "$f" | cut -c1-32)"
    opt="$optcache/$key.png" zop="$zopcache/$key.png" tmp="$zopcache/$key.$$.tmp.png"
    if [ ! -f "$zop" ]; then
      if [ ! -f "$opt" ]; then
        optipng -quiet -o2 -strip all -out "$tmp" "$f" && mv "$tmp" "$opt"
      fi
      zopflipng -y "$opt" "$tmp" >/dev/null && mv "$tmp" "$zop"
    fi
    cp "$zop" "$f"
    rel="${f#"$stage"/}"
    entry="$(awk -v p="$rel" "\$3 == p { print \$1, \$2 }" "$levels")"
    if [ -n "$entry" ] && [ "${entry#* }" = "$(printf %.16s "$key")" ]; then
      near="${entry%% *}"
    else
      echo "web build: $rel is not measured as it is now: lossless (tools/art/compare_pictures.py --levels)" >&2
      near=100
    fi
    webp="$webpcache/$key-$near.webp" tmp="$webpcache/$key-$near.$$.tmp.webp"
    if [ ! -f "$webp" ]; then
      cwebp -quiet -lossless -near_lossless "$near" -z 9 -exact -metadata none "$f" -o "$tmp" && mv "$tmp" "$webp"
    fi
    if [ "$(stat -c %s "$webp")" -lt "$(stat -c %s "$f")" ]; then
      cp "$webp" "${f%.png}.webp" && rm "$f"
    fi
  done' sh

# What the first download carries (what the splash shows), and the packages
# that follow it: the home screen's and the map's at once, then the rooms'.
mkdir -p "$out"
core="$(cd "$build" && pwd)/core-assets"
/usr/bin/python3 tools/web/pack.py "$stage" "$core" "$out"
# The link packs the folder: it reruns when the folder's contents change.
sum="$(cd "$core" && find . -type f -print0 | sort -z | xargs -0 sha256sum | sha256sum)"
[ "$(cat "$core.stamp" 2>/dev/null)" = "$sum" ] || echo "$sum" > "$core.stamp"

# TIDY_WERROR: ./test turns warnings into errors under CI and with --all.
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTIDY_TESTS=OFF -DTIDY_BENCH=OFF \
  -DTIDY_WEB_DEPS="$deps" -DTIDY_WEB_ASSETS="$core" -DTIDY_WERROR="${TIDY_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"$jobs" --target tidy-rooms

cp "$build/tidy-rooms.js" "$build/tidy-rooms.wasm" "$build/tidy-rooms.data" tools/web/index.html \
  tools/web/manifest.webmanifest "$out/"
rm -rf "$out/icons" && cp -r tools/web/icons "$out/icons"
# The service worker, with this version's files and their hashes. The
# packages are kept once fetched; the rest is kept at the first visit.
(
  cd "$out"
  # The start packages (the home screen's and the map's) too: the page has
  # them before it registers the worker.
  core_files=(index.html tidy-rooms.js tidy-rooms.wasm tidy-rooms.data manifest.webmanifest icons/*.png
              $(/usr/bin/python3 -c 'import json, sys
print(" ".join(p["url"] for p in json.load(open(sys.argv[1]))["packages"] if p.get("start")))' "$core/packages.json"))
  list=""
  while read -r hash name; do list+="\"${name#./}\": \"${hash:0:16}\", "; done \
    < <(find . -type f ! -name '*.gz' ! -name sw.js -print0 | sort -z | xargs -0 sha256sum)
  version="$(echo "$list" | sha256sum | cut -c1-16)"
  printf -v core_list '"%s", ' "${core_files[@]}"
  sed -e "s|{/\* files \*/}|{${list%, }}|" -e "s|\[/\* core \*/\]|[${core_list%, }]|" \
      -e "s|/\* version \*/|$version|" "$OLDPWD/tools/web/sw.js" > sw.js
)
files=(index.html tidy-rooms.js tidy-rooms.wasm tidy-rooms.data manifest.webmanifest sw.js)
# Beside each file its gzip by zopfli (4 % smaller than gzip -9), for hosts
# that send prebuilt ".gz" files, as serve.mjs does. Cached by contents;
# copies unused for a month are dropped.
gzcache="$(dirname "$deps")/gz"
mkdir -p "$gzcache"
pids=()
for f in "${files[@]}"; do
  (
    gz="$gzcache/$(sha256sum "$out/$f" | cut -c1-32).gz"
    if [ ! -f "$gz" ]; then
      zopfli --i5 -c "$out/$f" > "$gz.$$.tmp"
      mv "$gz.$$.tmp" "$gz"
    fi
    touch "$gz"
    cp "$gz" "$out/$f.gz"  # newer than its file: current
  ) &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done  # each one's failure ends the build
find "$gzcache" -name '*.gz' -mtime +30 -delete
echo "web build: $(cd "$out" && pwd)"
