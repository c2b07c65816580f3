#!/usr/bin/env bash
# Builds the libraries the browser build links against, from Debian's own
# source packages, into a cache outside the repository:
#     SDL2, SDL2_image (PNG, and WebP through libwebp's decoder), SDL2_ttf
#     with FreeType (TrueType only), SDL2_mixer (OGG Vorbis and WAV only).
# The game's assets hold PNG, OGG and TTF files, and the browser build turns
# its pictures into WebP where that is smaller (tools/web/build.sh): only
# those decoders are built. SDL2_image reads PNG through its bundled
# stb_image and SDL2_mixer reads OGG through its bundled stb_vorbis, which
# spares zlib, libpng, libogg and libvorbis; of libwebp only the decoder.
#
# Usage: tools/web/deps.sh            prints the cache folder when done
# The cache is $TIDY_WEB_CACHE (default ~/.cache/tidy-rooms-web); a finished
# build is reused as long as this script and the source versions are the same.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh" >&2
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

cache="${TIDY_WEB_CACHE:-$HOME/.cache/tidy-rooms-web}"
packages=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype libwebp)
# The source versions apt would fetch now, plus this script: the cache key.
versions=""
for p in "${packages[@]}"; do
  v="$(apt-cache showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)"
  if [ -z "$v" ]; then
    echo "deps: no source package $p (is there a deb-src line? run tools/web/setup.sh as root)" >&2
    exit 1
  fi
  versions+="$p=$v "
done
key="$( (echo "$versions"; cat "$0") | sha256sum | cut -c1-16)"
prefix="$cache/$key"
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi

jobs="${JOBS:-$(nproc)}"
rm -rf "$prefix"
mkdir -p "$prefix/src" "$prefix/include/SDL2" "$prefix/lib" "$prefix/obj"
cd "$prefix/src"
echo "deps: fetching ${packages[*]} source packages" >&2
apt-get source --download-only "${packages[@]}" >/dev/null 2>&1 ||
  apt-get source --download-only "${packages[@]}" >&2
for dsc in *.dsc; do
  # Debian's patches change packaging and tests, not what we compile; the
  # plain upstream sources keep this build independent of them.
  dpkg-source --skip-patches -x "$dsc" >/dev/null
done
sdl="$(ls -d libsdl2-[0-9]*/)"
img="$(ls -d libsdl2-image-*/)"
ttf="$(ls -d libsdl2-ttf-*/)"
mix="$(ls -d libsdl2-mixer-*/)"
ft="$(ls -d freetype-*/)"
webp="$(ls -d libwebp-[0-9]*/)"

# For size: the first download is mostly this code, and a frame's work is far
# below its budget (tools/web/bench.mjs).
cflags=(-Oz -w -I"$prefix/include/SDL2" -I"$prefix/include")

# Compiles the given sources (relative to $1) into lib$2.a, in parallel.
build_lib() {
  local root="$1" name="$2"; shift 2
  local out="$prefix/obj/$name"
  mkdir -p "$out"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'o="$0/$(echo "{}" | tr / _).o"; emcc -c "$1/{}" -o "$o" $2' "$out" "$root" "${cflags[*]} ${extra[*]:-}"
  emar rcs "$prefix/lib/lib$name.a" "$out"/*.o
}

echo "deps: building SDL2" >&2
cp -r "$sdl/include/." "$prefix/include/SDL2/"
# Touch, mouse and keys only: no game controllers (their code and mapping
# table would be linked in through the event loop).
sed -i 's|^#define SDL_JOYSTICK_EMSCRIPTEN 1|#define SDL_JOYSTICK_DISABLED 1|' "$prefix/include/SDL2/SDL_config_emscripten.h"
# SDL's own text conversion instead of the C library's iconv, whose tables
# of East Asian and legacy character sets (130 KB) came in through
# SDL_vsnprintf's wide strings; SDL's handles the UTF and Latin-1 forms the
# game could ask for.
sed -i 's|^#define HAVE_ICONV 1|/* no iconv */|' "$prefix/include/SDL2/SDL_config_emscripten.h"
cd "$prefix/src/$sdl/src"
sdl_sources=(
  *.c
  $(ls {atomic,audio,cpuinfo,dynapi,events,file,joystick,locale,misc,power,render,sensor,stdlib,thread,timer,video}/*.c)
  audio/{emscripten,dummy,disk}/*.c
  video/{emscripten,dummy,yuv2rgb}/*.c
  render/{software,opengles2}/*.c
  joystick/dummy/*.c haptic/SDL_haptic.c haptic/dummy/*.c sensor/dummy/*.c loadso/dlopen/*.c
  thread/generic/*.c timer/unix/*.c filesystem/emscripten/*.c power/emscripten/*.c
  locale/emscripten/*.c misc/emscripten/*.c
)
# No YUV textures (video frames) and no run-length encoded colour keys: the
# game draws neither.
extra=(-DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0)
build_lib "$PWD" SDL2 "${sdl_sources[@]}"

echo "deps: building FreeType (TrueType fonts only)" >&2
cd "$prefix/src/$ft"
mkdir -p "$prefix/include/freetype2"
cp -r include/. "$prefix/include/freetype2/"
# Only the modules a TrueType font needs.
cat > "$prefix/include/freetype2/freetype/config/ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
EOF
# No compressed (gzip, WOFF) fonts: no zlib.
sed -i 's|^#define FT_CONFIG_OPTION_USE_ZLIB|/* no zlib */|' "$prefix/include/freetype2/freetype/config/ftoption.h"
# No table from PostScript glyph names to Unicode (55 KB): it serves fonts
# without a Unicode character map, and the game's fonts have one.
sed -i 's|^#define FT_CONFIG_OPTION_ADOBE_GLYPH_LIST|/* no Adobe glyph list */|' "$prefix/include/freetype2/freetype/config/ftoption.h"
extra=(-DFT2_BUILD_LIBRARY -I"$prefix/include/freetype2")
build_lib "$PWD" freetype \
  src/base/{ftsystem,ftinit,ftdebug,ftbase,ftbbox,ftbitmap,ftglyph,ftmm,ftsynth,ftstroke}.c \
  src/truetype/truetype.c src/sfnt/sfnt.c src/smooth/smooth.c src/raster/raster.c src/psnames/psnames.c \
  src/autofit/autofit.c

echo "deps: building SDL2_ttf" >&2
cd "$prefix/src/$ttf"
cp SDL_ttf.h "$prefix/include/SDL2/"
extra=(-I"$prefix/include/freetype2" -DTTF_USE_HARFBUZZ=0)
build_lib "$PWD" SDL2_ttf SDL_ttf.c

echo "deps: building libwebp (the decoder)" >&2
cd "$prefix/src/$webp"
mkdir -p "$prefix/include/webp"
cp src/webp/decode.h src/webp/types.h "$prefix/include/webp/"
# What libwebp's own makefiles put in its decoder-only library; the
# processor-specific variants compile to nothing here.
extra=(-I.)
build_lib "$PWD" webp src/dec/*.c \
  src/dsp/{alpha_processing,cpu,dec,dec_clip_tables,filters,lossless,rescaler,upsampling,yuv}.c \
  src/utils/{bit_reader,color_cache,filters,huffman,quant_levels_dec,random,rescaler,thread}_utils.c src/utils/utils.c

echo "deps: building SDL2_image (PNG, WebP)" >&2
cd "$prefix/src/$img"
cp SDL_image.h "$prefix/include/SDL2/"
extra=(-DLOAD_PNG -DUSE_STBIMAGE -DLOAD_WEBP)
build_lib "$PWD" SDL2_image IMG.c IMG_png.c IMG_stb.c $(ls IMG_*.c | grep -v -e IMG_png -e IMG_stb -e IMG_WIC)

echo "deps: building SDL2_mixer (OGG Vorbis, WAV)" >&2
cd "$prefix/src/$mix"
cp include/SDL_mixer.h "$prefix/include/SDL2/" 2>/dev/null || cp SDL_mixer.h "$prefix/include/SDL2/"
extra=(-DMUSIC_WAV -DMUSIC_OGG -DOGG_USE_STB -Isrc -Isrc/codecs)
build_lib "$PWD" SDL2_mixer src/*.c src/codecs/{load_aiff,load_voc,mp3utils,music_wav,music_ogg,music_ogg_stb}.c

# nlohmann/json is header-only and the same on every target: Debian's copy.
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"

rm -rf "$prefix/obj"
touch "$prefix/.done"
echo "deps: done in $prefix" >&2
echo "$prefix"
