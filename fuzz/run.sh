#!/usr/bin/env bash
# Runs every fuzz target for a bounded time on a corpus seeded from the
# generated level files, and prints runs, coverage and findings per target.
#   fuzz/run.sh FUZZ_BUILD_DIR DATA_DIR SECONDS
# Corpora and findings stay in FUZZ_BUILD_DIR (corpus/<target>, findings/<target>).
set -euo pipefail
build=$1
data=$2
seconds=$3
[ -d "$data" ] || { echo "fuzz: no data directory $data (run make build first)" >&2; exit 2; }

seed() {  # target, file pattern in the data directory
  local dir=$build/corpus/$1
  mkdir -p "$dir" "$build/findings/$1"
  [ -n "$2" ] && cp "$data"/$2 "$dir"/ 2>/dev/null || true
}
seed tile_map '*.mwl'
seed marker '*.mwp'
seed placement '*.mwe'
seed progress ''
# Pictures: two of the smallest generated ones.
seed picture ''
ls -S "$data"/pictures/*.bmp 2>/dev/null | tail -2 | xargs -r cp -t "$build/corpus/picture"
# Progress files: the defaults, a played table, a short file and an early end mark.
printf '\x00\x03\x00%.0s' $(seq 18) > "$build/corpus/progress/defaults"
{ printf '\x04\x02\x1e\x0a\x63\x63\x01\x00\x05'; printf '\x00\x03\x00%.0s' $(seq 15); } \
  > "$build/corpus/progress/played"
printf '\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x00' > "$build/corpus/progress/short"
printf '\x01\x02\x03\x04\xff\x05' > "$build/corpus/progress/endmark"

status=0
printf '\n| target | runs | coverage (cov) | features (ft) | findings |\n|---|---:|---:|---:|---:|\n'
for target in tile_map marker placement progress picture; do
  log=$build/findings/$target.log
  # Stderr of the game (its one-line file reports) is closed; libFuzzer and
  # the sanitizers keep their own copy of it.
  "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -close_fd_mask=2 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target/" \
    "$build/corpus/$target" >"$log" 2>&1 || status=1
  runs=$(grep -o 'number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo '?')
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo '?')
  findings=$(find "$build/findings/$target" -type f | wc -l)
  [ "$findings" -eq 0 ] || status=1
  printf '| %s | %s | %s | %s | %s |\n' "$target" "$runs" "$cov" "$ft" "$findings"
done
[ $status -eq 0 ] || echo "fuzz: findings in $build/findings (logs beside them)"
exit $status
