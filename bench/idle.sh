#!/usr/bin/env bash
# Start-up of the windowed game to its first title frame, then CPU use and
# frame period of a windowed game waiting at the title, under Xvfb: CPU from
# /proc/PID/stat over SECONDS of waiting, frame period from the time of every
# present (bench/frame_clock.cpp, preloaded; its first line is the time the
# process was loaded).
#   bench/idle.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-30}
bin=$build/mirewade
shim=$build/bench/libframe_clock.so
[ -x "$bin" ] && [ -f "$shim" ] || { echo "idle.sh: build mirewade and frame_clock first" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "idle.sh: xvfb-run is missing (apt install xvfb)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Five windowed starts, each ending after its first pass.
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} LD_PRELOAD=$shim xvfb-run -a -s "-screen 0 1024x768x24" \
  bash -c 'for i in 1 2 3 4 5; do
             MIREWADE_FRAME_LOG=$0/start$i "$1" --windowed --save-dir "$0/save" --frames 1 2>/dev/null
           done' "$work" "$bin" || true
echo
echo "Windowed start to the first title frame under Xvfb, 5 runs (goal < 0.5 s)"
echo
echo "| run | seconds |"
echo "|---:|---:|"
for i in 1 2 3 4 5; do
  # The run's last present is its one pass, the title; earlier ones are the
  # device's first clear.
  [ -s "$work/start$i" ] && awk -v i=$i 'NR == 1 { t = $1 } NR > 1 { last = $1 }
    END { if (last) printf "| %d | %.3f |\n", i, (last - t) / 1e9 }' "$work/start$i"
done

settle=3
frames=$(( (seconds + settle + 2) * 1000 / 30 ))
SDL_AUDIODRIVER=dummy MIREWADE_FRAME_LOG=$work/frames LD_PRELOAD=$shim \
  xvfb-run -a -s "-screen 0 1024x768x24" \
  bash -c 'echo $$ > "$0/pid"; exec "$1" --windowed --save-dir "$0/save" --frames "$2"' \
  "$work" "$bin" "$frames" 2>"$work/stderr" &
runner=$!

for _ in $(seq 50); do [ -s "$work/pid" ] && break; sleep 0.1; done
pid=$(cat "$work/pid")
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
sleep "$settle"
t0=$(cpu_ticks); w0=$(date +%s.%N)
sleep "$seconds"
t1=$(cpu_ticks); w1=$(date +%s.%N)
wait "$runner" || true
hz=$(getconf CLK_TCK)

echo
echo "Waiting at the title under Xvfb (goal: < 5 % of a core, 30 ms period, p99 jitter < 1 ms)"
echo
awk -v t0="$t0" -v t1="$t1" -v w0="$w0" -v w1="$w1" -v hz="$hz" \
  'BEGIN { printf "| measure | value |\n|---|---:|\n| CPU over %.1f s | %.2f %% of one core |\n", w1 - w0, 100 * (t1 - t0) / hz / (w1 - w0) }'
[ -s "$work/frames" ] || { echo "no frame log (was the shim loaded?)"; exit 1; }
# Periods after the settling time; jitter = |period - 30 ms|.
awk -v skip=$(( settle * 1000 / 30 + 1 )) 'NR > 2 && NR > skip { p = ($1 - prev) / 1e6; print p } { prev = $1 }' \
  "$work/frames" | sort -n > "$work/periods"
awk '{ j = $1 - 30; if (j < 0) j = -j; print j }' "$work/periods" | sort -n > "$work/jitter"
n=$(wc -l < "$work/periods")
awk -v n="$n" '{ s += $1; v[NR] = $1 } END {
  printf "| frames measured | %d |\n| mean period | %.3f ms |\n| median period | %.3f ms |\n| shortest / longest | %.3f / %.3f ms |\n",
    n, s / n, v[int(n / 2) + 1], v[1], v[n] }' "$work/periods"
awk -v n="$n" '{ v[NR] = $1 } END {
  i = int(n * 0.99); if (i < 1) i = 1;
  printf "| p50 jitter | %.3f ms |\n| p99 jitter | %.3f ms |\n| max jitter | %.3f ms |\n", v[int(n / 2) + 1], v[i], v[n] }' "$work/jitter"
