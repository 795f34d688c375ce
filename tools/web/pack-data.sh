#!/usr/bin/env bash
# Packs the host build's data folder for the browser: every picture, sound
# and level as they are, every tune's MIDI file (the game reads its length)
# and the same tune rendered to OGG through FluidSynth with the soundfont the
# desktop game plays it with. Out: one gzip-compressed tar the page unpacks.
#
#   tools/web/pack-data.sh DATA_DIR WEB_BUILD
set -euo pipefail
data=$(realpath "$1")
web=$(realpath -m "$2")
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
# Must match the mixer's rate and the synthesiser's gain on the desktop
# (src/platform/sdl/sdl_audio.cpp, src/platform/audio_levels.h).
rate=22050
gain=$(sed -n 's/^constexpr double kSynthGain = \([0-9.]*\);/\1/p' \
  "$(dirname "$0")/../../src/platform/audio_levels.h")
# Vorbis quality 2 keeps the soundfont's cymbals and bells: at -1 the encoder
# cut everything above about 9.5 kHz, near the top of what 22050 Hz can carry.
quality=${OGG_QUALITY:-2}

[ -d "$data/pictures" ] && [ -d "$data/music" ] || { echo "pack-data: no data in $data" >&2; exit 1; }
[ -f "$soundfont" ] || { echo "pack-data: the soundfont $soundfont is missing" >&2; exit 1; }
[ -n "$gain" ] || { echo "pack-data: cannot read the synthesiser gain" >&2; exit 1; }

tunes=$web/tunes
stage=$web/stage
mkdir -p "$tunes" "$web/site"

# A tune is rendered again only when its MIDI file changed.
for mid in "$data"/music/*.mid; do
  name=$(basename "$mid" .mid)
  sum=$(sha256sum "$mid" | cut -c1-16)-g$gain-q$quality
  ogg=$tunes/$name.ogg
  if [ -f "$ogg" ] && [ "$(cat "$tunes/$name.sum" 2>/dev/null)" = "$sum" ]; then continue; fi
  echo "pack-data: rendering tune $name"
  fluidsynth -n -i -q -g "$gain" -r "$rate" -F "$tunes/$name.wav" "$soundfont" "$mid" >/dev/null
  oggenc -Q -q "$quality" -o "$ogg" "$tunes/$name.wav"
  rm -f "$tunes/$name.wav"
  echo "$sum" > "$tunes/$name.sum"
done

rm -rf "$stage"
mkdir -p "$stage/data"
cp -r "$data"/. "$stage/data/"
rm -f "$stage"/data/.*stamp
cp "$tunes"/*.ogg "$stage/data/music/"
# Fixed order, owners and times: the same data packs to the same bytes.
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 --format=ustar \
  -C "$stage" -cf - data | gzip -9n > "$web/site/mirewade-data.bin"
[ -f "$data/icon.png" ] && cp "$data/icon.png" "$web/site/icon.png"
echo "pack-data: $(du -h "$web/site/mirewade-data.bin" | cut -f1) of data in $web/site"
