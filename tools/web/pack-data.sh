#!/usr/bin/env bash
# Packs the host build's data folder for the browser: every picture, sound
# and level as they are, every tune's MIDI file (the game reads its length)
# and the same tune rendered to OGG through FluidSynth with the soundfont the
# desktop game plays it with.
#
# Out, in WEB_BUILD/site: two packages made by Emscripten's file packager,
# gzip-compressed (the page inflates them): title.data.gz with what the
# title needs (tools/web/title-data.txt), loaded before the game starts,
# and rest.data.gz, loaded after the title shows; every other tune as its
# own file under tunes/, fetched after that or when the game asks for it;
# data.json naming those tunes; and the service worker, whose list of files
# and version change with the data.
#
#   tools/web/pack-data.sh DATA_DIR WEB_BUILD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
data=$(realpath "$1")
web=$(realpath -m "$2")
site=$web/site
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
packager=${FILE_PACKAGER:-/usr/share/emscripten/tools/file_packager}
# Must match the mixer's rate and the synthesiser's gain on the desktop
# (src/platform/sdl/sdl_audio.cpp, src/platform/audio_levels.h).
rate=22050
gain=$(sed -n 's/^constexpr double kSynthGain = \([0-9.]*\);/\1/p' \
  "$here/../../src/platform/audio_levels.h")
# Vorbis quality 2 keeps the soundfont's cymbals and bells: at -1 the encoder
# cut everything above about 9.5 kHz, near the top of what 22050 Hz can carry.
quality=${OGG_QUALITY:-2}

[ -d "$data/pictures" ] && [ -d "$data/music" ] || { echo "pack-data: no data in $data" >&2; exit 1; }
[ -f "$soundfont" ] || { echo "pack-data: the soundfont $soundfont is missing" >&2; exit 1; }
[ -n "$gain" ] || { echo "pack-data: cannot read the synthesiser gain" >&2; exit 1; }
[ -x "$packager" ] || { echo "pack-data: no file packager at $packager (make web-deps)" >&2; exit 1; }

tunes=$web/tunes
stage=$web/stage
mkdir -p "$tunes" "$site"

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

mapfile -t title_patterns < <(sed -e 's/#.*//' -e 's/[[:space:]]*$//' "$here/title-data.txt" | grep -v '^$')
for_title() {
  local p
  for p in "${title_patterns[@]}"; do
    # shellcheck disable=SC2053  # the pattern is meant to match
    [[ $1 == $p ]] && return 0
  done
  return 1
}

# Every data file and rendered tune goes to one of the two packages, or,
# for the tunes after the title's, to tunes/.
rm -rf "$stage" "$site/tunes"
mkdir -p "$stage/title" "$stage/rest" "$site/tunes"
late_tunes=()
while IFS= read -r rel; do
  if for_title "$rel"; then part=title; else part=rest; fi
  mkdir -p "$stage/$part/$(dirname "$rel")"
  cp "$data/$rel" "$stage/$part/$rel"
done < <(cd "$data" && find . -type f ! -name '.*' | sed 's|^\./||' | sort)
for ogg in "$tunes"/*.ogg; do
  rel=music/$(basename "$ogg")
  if for_title "$rel"; then
    cp "$ogg" "$stage/title/$rel"
  else
    cp "$ogg" "$site/tunes/"
    late_tunes+=("$rel")
  fi
done
for p in "${title_patterns[@]}"; do
  # A named file (no pattern characters) that is missing is a stale list.
  case $p in *[*?[]*) continue ;; esac
  [ -f "$stage/title/$p" ] || { echo "pack-data: $p (tools/web/title-data.txt) is not in the data" >&2; exit 1; }
done

# package NAME: stage/NAME -> site/NAME.data.gz and site/NAME-data.js.
package() {
  local name=$1
  rm -f "$site/$name.data" "$site/$name.data.gz"
  (cd "$site" && "$packager" "$name.data" --preload "$stage/$name@/data" \
    --js-output="$name-data.js" --no-node >/dev/null 2> >(grep -v '^Remember to build' >&2))
  gzip -9n "$site/$name.data"
}
package title
package rest

# The tunes the page fetches one by one after the title (a wanted one first).
printf '%s\n' "${late_tunes[@]}" \
  | python3 -c 'import json,sys; print(json.dumps({"tunes": sys.stdin.read().split()}))' \
  > "$site/data.json"
cp "$data/icon.png" "$site/icon.png"

# The service worker keeps every file of the site; its version is a digest
# of them all, so a new build replaces what an old visit kept.
files=$(cd "$site" && find . -type f ! -name sw.js ! -name '*.map' | sed 's|^\./||' | sort)
version=$(cd "$site" && printf '%s\n' "$files" | xargs sha256sum | sha256sum | cut -c1-16)
list=$(printf '%s\n' "$files" | python3 -c 'import json,sys; print(json.dumps(["./"] + sys.stdin.read().split()))')
sed -e "s|@VERSION@|$version|" -e "s|\"@FILES@\"|$list|" "$here/sw.js" > "$site/sw.js"

size() { du -k "$1" | cut -f1; }
echo "pack-data: title.data.gz $(size "$site/title.data.gz") KB, rest.data.gz $(size "$site/rest.data.gz") KB," \
  "${#late_tunes[@]} later tunes $(du -ck "$site"/tunes/*.ogg | tail -n1 | cut -f1) KB"
