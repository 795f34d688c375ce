#!/usr/bin/env bash
# One desktop session for the window tests, run inside xvfb-run:
#   desktop_session.sh play PREFIX OUT    the installed game, started by its desktop
#       entry's Exec command (plus --trace), driven through the title menu into play
#       with xdotool and closed with the window manager's close key
#   desktop_session.sh resize PREFIX OUT  the game in a window: its size, F11 to full
#       screen and back, then a resize and a screenshot of the scaled picture
# Leaves its findings in OUT (trace, screenshots, geometry, the game's exit status).
set -u
mode=$1 prefix=$2 out=$3
export PATH="$prefix/bin:$PATH" XDG_DATA_HOME="$out/xdg"
unset SDL_VIDEODRIVER  # the tests run with the dummy driver; this one needs X

openbox >/dev/null 2>&1 &
wm=$!
sleep 1

hold() {  # key, seconds
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}

# Waits up to $2 seconds for process $1 and writes its exit status to $3.
await() {
  for _ in $(seq 1 $(($2 * 10))); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$1" 2>/dev/null; then
    kill "$1"
    echo timeout >"$3"
  else
    wait "$1"
    echo $? >"$3"
  fi
}

game_window() {
  xdotool search --sync --onlyvisible --name '^Mirewade$' | head -n 1
}

case $mode in
  play)
    command=$(sed -n 's/^Exec=//p' "$prefix/share/applications/mirewade.desktop")
    $command --trace "$out/play.jsonl" >"$out/game.log" 2>&1 &
    game=$!
    game_window >"$out/window"  # waits for the window to show
    sleep 1.5
    hold Return 0.15  # title: the cursor starts on "Load game"
    sleep 0.7
    hold Return 0.15  # slot screen: the new-game item
    sleep 0.7
    hold Right 9      # hurries the pictures and the loading picture, then runs right
    import -window root "$out/play.png"
    # The window manager's close key, as a player would close a full-screen game.
    xdotool keydown alt keydown F4
    sleep 0.1
    xdotool keyup F4 keyup alt
    await "$game" 10 "$out/status"
    ;;
  resize)
    mirewade --windowed --save-dir "$out/save" --frames 300 \
      --screenshot "290:$out/resized.png" >"$out/game.log" 2>&1 &
    game=$!
    window=$(game_window)
    sleep 1
    xdotool getwindowgeometry "$window" >"$out/geometry"
    # Where the window really is (xdotool's position counts the frame twice).
    if command -v xwininfo >/dev/null; then
      xwininfo -id "$window" >"$out/placement"
    fi
    # F11 to full screen and back.
    xdotool key F11
    sleep 1
    xdotool getwindowgeometry "$window" >"$out/geometry-full-screen"
    xdotool key F11
    sleep 1
    xdotool getwindowgeometry "$window" >"$out/geometry-window-again"
    xdotool windowsize "$window" 1000 500
    sleep 1
    xdotool getwindowgeometry "$window" >"$out/geometry-resized"
    await "$game" 20 "$out/status"
    ;;
esac
kill "$wm" 2>/dev/null
wait 2>/dev/null
exit 0
