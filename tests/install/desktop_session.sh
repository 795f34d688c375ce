#!/usr/bin/env bash
# One desktop session for the window tests, run inside xvfb-run:
#   desktop_session.sh play PREFIX OUT    the installed game, started by its desktop
#       entry's Exec command (plus --trace), driven through the title menu into play
#       with xdotool and closed with the window manager's close key
#   desktop_session.sh resize PREFIX OUT  the game in a window: its size, F11 to full
#       screen and back, then a resize and a screenshot of the scaled picture
#   desktop_session.sh seams PREFIX OUT  play in a window 1.86 times the game's size,
#       photographed, and the same pass photographed headless
#   desktop_session.sh busy PREFIX OUT    full screen on the title (the desktop's bars
#       photographed), a flood of mouse moves, then the close key, timed; and the CPU
#       the game uses while it holds a loading picture
#   desktop_session.sh loading PREFIX OUT  Return pressed on the first world's loading
#       picture and held into play (the loading picture photographed first)
# Leaves its findings in OUT (trace, screenshots, geometry, the game's exit status).
set -u
mode=$1 prefix=$2 out=$3
export PATH="$prefix/bin:$PATH" XDG_DATA_HOME="$out/xdg" XDG_CONFIG_HOME="$out/config"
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
  seams)
    # Play in a window of no whole multiple of 640x480 (1.86 times), beside
    # the same pass drawn headless at 640x480.
    mirewade --headless --world 0 --save-dir "$out/save-ref" --frames 130 \
      --screenshot "120:$out/reference.png" >"$out/reference.log" 2>&1
    mirewade --windowed --world 0 --save-dir "$out/save" --frames 130 \
      --screenshot "120:$out/scaled.png" >"$out/game.log" 2>&1 &
    game=$!
    window=$(game_window)
    xdotool windowsize "$window" 1190 893
    await "$game" 30 "$out/status"
    ;;
  busy)
    mirewade --windowed --save-dir "$out/save" >"$out/game.log" 2>&1 &
    game=$!
    window=$(game_window)
    sleep 1
    xdotool key F11  # full screen on a 5:4 desktop: bars above and below the picture
    sleep 1.5
    import -window root "$out/full-screen.png"
    # Thousands of pointer moves over the game, sent as one command, then the close key.
    moves=$(for i in $(seq 1 3000); do echo "mousemove $((i % 1200 + 20)) $((i % 900 + 40))"; done)
    xdotool $moves
    started=$(date +%s%N)
    xdotool keydown alt keydown F4
    sleep 0.1
    xdotool keyup F4 keyup alt
    await "$game" 60 "$out/status"
    echo $((($(date +%s%N) - started) / 1000000)) >"$out/close-ms"
    # The loading picture of a first world is held for 7.5 s: measure seconds 2 to 6.
    mirewade --windowed --save-dir "$out/save" --world 0 >"$out/hold.log" 2>&1 &
    game=$!
    game_window >/dev/null
    sleep 2
    before=$(awk '{print $14 + $15}' "/proc/$game/stat")
    sleep 4
    after=$(awk '{print $14 + $15}' "/proc/$game/stat")
    echo $(((after - before) * 100 / $(getconf CLK_TCK) / 4)) >"$out/hold-cpu-percent"
    kill "$game"
    wait "$game" 2>/dev/null
    ;;
  loading)
    mirewade --windowed --save-dir "$out/save" --world 0 --trace "$out/loading.jsonl" \
      --frames 120 >"$out/game.log" 2>&1 &
    game=$!
    game_window >/dev/null
    sleep 1.5
    import -window root "$out/loading.png"
    xdotool keydown Return  # hurries the picture away, and is still down as play begins
    sleep 2
    xdotool keyup Return
    await "$game" 30 "$out/status"
    ;;
esac
kill "$wm" 2>/dev/null
wait 2>/dev/null
exit 0
