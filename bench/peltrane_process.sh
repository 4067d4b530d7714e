#!/usr/bin/env bash
# Whole-process timing: the chart program loads a table, draws the grouped
# bar chart and saves it as PNG, all from a keystroke script; gnuplot makes the
# same chart with its pngcairo terminal. Tables of 20 x 3 and 2000 x 100.
# Usage: PELTRANE=path bench/peltrane_process.sh [RUNS]
set -euo pipefail
: "${PELTRANE:?set PELTRANE to the peltrane binary}"
runs="${1:-10}"
unset DISPLAY WAYLAND_DISPLAY
# BENCH_DIR picks where the files go (the save syncs its file to disk, which
# on a disk costs milliseconds that a memory file system does not).
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/peltrane-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"

. "$here/make_table.sh"

# make_inputs ROWS COLS: the table, a keystroke script that saves it as
# NAME.png, and the gnuplot script that draws the same chart.
make_inputs() {
  local rows="$1" cols="$2" name="t${1}x${2}"
  make_table "$rows" "$cols"
  printf 'F1\n%s.png\n^Q\n' "$name" > "$name.keys"
  cat > "$name.gp" <<GP
set terminal pngcairo size 640,480
set output '$name-gnuplot.png'
set datafile separator ','
set style data histograms
set style histogram clustered
set style fill solid border -1
set key autotitle columnheader
set title 'Bench'
plot for [i=2:$((cols + 1))] '$name.csv' using i:xtic(1)
GP
}

# ms_per_run COMMAND...: the median wall time of RUNS runs, in ms. The clock
# is the shell's own (EPOCHREALTIME, in microseconds): a date process around
# each run would add its own start-up, a few milliseconds, to both sides.
ms_per_run() {
  local times=()
  for ((i = 0; i < runs; i++)); do
    local t0 t1
    t0=${EPOCHREALTIME/[.,]/}
    "$@" </dev/null >/dev/null 2>&1
    t1=${EPOCHREALTIME/[.,]/}
    times+=($(( t1 - t0 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

for size in "20 3" "2000 100"; do
  set -- $size
  name="t${1}x${2}"
  make_inputs "$1" "$2"
  "$PELTRANE" "$name.me" "$name.keys" </dev/null >/dev/null 2>&1
  test -s "$name.png" || { echo "peltrane saved no picture for $name" >&2; exit 1; }
  ours=$(ms_per_run "$PELTRANE" "$name.me" "$name.keys")
  theirs=$(ms_per_run gnuplot "$name.gp")
  test -s "$name-gnuplot.png" || { echo "gnuplot made no picture for $name" >&2; exit 1; }
  awk -v n="$name" -v a="$ours" -v b="$theirs" 'BEGIN {
    printf "%-9s peltrane %8.1f ms   gnuplot %8.1f ms   %6.1fx faster\n", n, a, b, b / a }'
done
