#!/usr/bin/env bash
# Builds the libraries the browser build links, for WebAssembly, from
# Debian's own source packages: SDL2, libogg and libvorbis (the mixer's OGG
# decoder: Debian's SDL2_mixer source ships without its bundled one),
# SDL2_mixer (WAV and OGG only) and SDL2_image (for saving PNG screenshots).
# Everything goes under WEB_BUILD/deps once; a finished build is kept and this
# script then does nothing. Nothing is fetched from anywhere but Debian's archive.
#
# The sources are compiled file by file with emcc rather than through their
# own configure scripts: SDL carries its configuration for Emscripten, and
# each configure check costs a full Emscripten link (a configured SDL took
# over half an hour here, this takes minutes).
#
#   tools/web/build-deps.sh [WEB_BUILD]     (default build-web)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
web=$(realpath -m "${1:-$root/build-web}")
deps=$web/deps
prefix=$deps/prefix
stamp=$prefix/.built-v2
[ -f "$stamp" ] && exit 0

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${WEB_JOBS:-2}
command -v emcc >/dev/null || { echo "build-deps: emcc missing (make web-deps)" >&2; exit 1; }

mkdir -p "$deps/src" "$deps/obj" "$prefix/include" "$prefix/lib"

# Unpacks a Debian source package once; prints its directory.
fetch() {
  local package=$1 pattern=$2 dir
  dir=$(find "$deps/src" -maxdepth 1 -type d -name "$pattern" | head -n1)
  if [ -z "$dir" ]; then
    echo "build-deps: fetching the Debian source of $package" >&2
    (cd "$deps/src" && apt-get source -qq "$package" >/dev/null 2>"$deps/fetch-$package.log") \
      || { cat "$deps/fetch-$package.log" >&2; exit 1; }
    dir=$(find "$deps/src" -maxdepth 1 -type d -name "$pattern" | head -n1)
  fi
  [ -n "$dir" ] || { echo "build-deps: no source directory for $package" >&2; exit 1; }
  echo "$dir"
}

# library NAME SRCDIR "FLAGS" FILE... : compiles the files (relative to
# SRCDIR) with FLAGS and archives them as lib/libNAME.a.
library() {
  local name=$1 src=$2 flags=$3
  shift 3
  local obj=$deps/obj/$name
  echo "build-deps: building $name for WebAssembly ($# files)"
  rm -rf "$obj"
  mkdir -p "$obj"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'o="$1/$(echo "$2" | tr / _).o"; emcc -O2 -w '"$flags"' -c "$3/$2" -o "$o" 2>"$o.log" || { cat "$o.log" >&2; exit 255; }' \
    _ "$obj" {} "$src"
  rm -f "$prefix/lib/lib$name.a"
  emar rcs "$prefix/lib/lib$name.a" "$obj"/*.o
}

# Every .c file of the given folders, relative to SRCDIR/src.
sources_in() {
  local src=$1
  shift
  for d in "$@"; do (cd "$src/src" && ls "$d"/*.c); done | sed 's|^\./||'
}

sdl=$(fetch libsdl2 'libsdl2-2*')
ogg=$(fetch libogg 'libogg-1*')
vorbis=$(fetch libvorbis 'libvorbis-1*')
mixer=$(fetch libsdl2-mixer 'libsdl2-mixer-2*')
image=$(fetch libsdl2-image 'libsdl2-image-2*')

# SDL2: the generic code and the Emscripten back-ends SDL_config_emscripten.h
# turns on; files of features left off compile to nothing.
mkdir -p "$prefix/include/SDL2"
cp "$sdl"/include/*.h "$prefix/include/SDL2/"
mapfile -t sdl_files < <(sources_in "$sdl" . atomic audio audio/emscripten audio/disk audio/dummy \
  cpuinfo dynapi events file filesystem/emscripten haptic haptic/dummy joystick \
  joystick/emscripten joystick/virtual libm loadso/dlopen locale locale/emscripten misc \
  misc/emscripten power power/emscripten render render/software render/opengles2 sensor \
  sensor/dummy stdlib thread thread/generic timer timer/unix video video/emscripten video/dummy \
  video/yuv2rgb)
library SDL2 "$sdl/src" "-I$sdl/include -I$sdl/src" "${sdl_files[@]}"

# libogg; its one configured header written for wasm32.
mkdir -p "$prefix/include/ogg"
cp "$ogg"/include/ogg/ogg.h "$ogg"/include/ogg/os_types.h "$prefix/include/ogg/"
cat > "$prefix/include/ogg/config_types.h" <<'H'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
H
library ogg "$ogg/src" "-I$prefix/include" bitwise.c framing.c

# libvorbis and vorbisfile: the decoder only (no encoder, no tools).
mkdir -p "$prefix/include/vorbis"
cp "$vorbis"/include/vorbis/codec.h "$vorbis"/include/vorbis/vorbisfile.h "$prefix/include/vorbis/"
library vorbis "$vorbis/lib" "-I$prefix/include -I$vorbis/lib" analysis.c bitrate.c block.c \
  codebook.c envelope.c floor0.c floor1.c info.c lookup.c lpc.c lsp.c mapping0.c mdct.c psy.c \
  registry.c res0.c sharedbook.c smallft.c synthesis.c window.c
library vorbisfile "$vorbis/lib" "-I$prefix/include -I$vorbis/lib" vorbisfile.c

# SDL2_mixer: WAV effects and OGG music.
cp "$mixer"/include/SDL_mixer.h "$prefix/include/SDL2/"
library SDL2_mixer "$mixer/src" \
  "-I$prefix/include/SDL2 -I$prefix/include -I$mixer/include -I$mixer/src -I$mixer/src/codecs -DMUSIC_WAV -DMUSIC_OGG" \
  mixer.c music.c effect_position.c effect_stereoreverse.c effects_internal.c utils.c \
  codecs/load_aiff.c codecs/load_voc.c codecs/music_wav.c codecs/music_ogg.c codecs/mp3utils.c

# SDL2_image: BMP, and PNG saving through its bundled miniz.
cp "$image"/SDL_image.h "$prefix/include/SDL2/"
# Every format's file, for the stubs of the formats left off.
mapfile -t image_files < <(cd "$image" && ls IMG*.c | grep -v IMG_WIC)
library SDL2_image "$image" \
  "-I$prefix/include/SDL2 -I$image -DLOAD_BMP -DSDL_IMAGE_SAVE_PNG=1 -DSDL_IMAGE_SAVE_JPG=0" \
  "${image_files[@]}"

touch "$stamp"
echo "build-deps: done, in $prefix"
