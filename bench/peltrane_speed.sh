#!/usr/bin/env bash
# The chart program's speed targets, whole processes, side by side:
#   - a 2000 x 100 3d bar chart saved by script, against an older build
#     (PELTRANE_BASE): at most 0.6 of its time;
#   - an interactive start in a terminal (standard input, output and error a
#     pseudo-terminal that answers as a terminal does), against a batch start
#     (none of them a terminal): at most 1.5 times;
#   - a 20 x 3 bar chart saved as PNG (peltrane -o, the file synced to disk),
#     against gnuplot's png terminal making the same chart: at most 0.12 of
#     its time.
# (A batch start against the empty C++ program is in startup_process.sh.)
# Status 1 when a target is missed, each miss on a line with MISSED.
# Files go to BENCH_DIR (default: the system's temporary folder), which should
# be on a disk: the save syncs its file, as it must.
# Usage: PELTRANE=path [PELTRANE_BASE=path] bench/peltrane_speed.sh [RUNS]
# An older build for PELTRANE_BASE, outside the repository, for instance:
#   git worktree add /tmp/base 2dffdd4 &&
#   cmake -S /tmp/base -B /tmp/base/build -G Ninja -DCMAKE_BUILD_TYPE=Release &&
#   cmake --build /tmp/base/build --target peltrane
set -euo pipefail
: "${PELTRANE:?set PELTRANE to the peltrane binary}"
PELTRANE="$(realpath "$PELTRANE")"
[ -z "${PELTRANE_BASE:-}" ] || PELTRANE_BASE="$(realpath "$PELTRANE_BASE")"
runs="${1:-21}"
here="$(cd "$(dirname "$0")" && pwd)"
timer="$here/process_timer.py"
unset DISPLAY WAYLAND_DISPLAY FG_DISPLAY
work="$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/peltrane-speed.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"

. "$here/make_table.sh"

# pair COMMAND ::: COMMAND: both timed in turns; prints the two medians.
pair() { python3 "$timer" "$runs" "$@"; }

# row NAME "OURS THEIRS" TARGET: one line of the table; the target is the
# largest ratio OURS / THEIRS allowed ("-": the older build's figure, shown
# for comparison only).
missed=0
row() {
  set -- "$1" ${2} "$3"
  awk -v n="$1" -v a="$2" -v b="$3" -v t="$4" 'BEGIN {
    r = a / b
    if (t == "-") { printf "%-44s %9.2f ms %9.2f ms %7.3f\n", n, a, b, r; exit 0 }
    printf "%-44s %9.2f ms %9.2f ms %7.3f  (target %s)  %s\n", n, a, b, r, t, (r <= t ? "met" : "MISSED")
    exit (r <= t ? 0 : 1) }' || missed=$((missed + 1))
}

printf '%-44s %12s %12s %7s\n' "" "this" "against" "ratio"
make_table 20 3
make_table 2000 100
printf 'q\n' > quit.keys
printf 'v\n3\nF1\nbig.png\n^Q\n' > big.keys
cat > small.gp <<'GP'
set terminal png size 640,480
set output 'small-gnuplot.png'
set datafile separator ','
set style data histograms
set style histogram clustered
set style fill solid border -1
set key autotitle columnheader
set title 'Bench'
plot for [i=2:4] 't20x3.csv' using i:xtic(1)
GP

"$PELTRANE" t2000x100.me big.keys </dev/null >/dev/null 2>&1
test -s big.png || { echo "peltrane saved no picture of the large table" >&2; exit 1; }
if [ -n "${PELTRANE_BASE:-}" ]; then
  row "2000x100 3d bar chart saved by script" \
    "$(pair "$PELTRANE" t2000x100.me big.keys ::: "$PELTRANE_BASE" t2000x100.me big.keys)" 0.6
  row "  (older build) interactive start / batch" \
    "$(pair --pty "$PELTRANE_BASE" t20x3.me quit.keys ::: "$PELTRANE_BASE" t20x3.me quit.keys)" -
else
  echo "PELTRANE_BASE not set: the large save is not compared with an older build"
fi
row "interactive start in a terminal / batch" \
  "$(pair --pty "$PELTRANE" t20x3.me quit.keys ::: "$PELTRANE" t20x3.me quit.keys)" 1.5
"$PELTRANE" -o small.png t20x3.me </dev/null >/dev/null 2>&1
test -s small.png || { echo "peltrane saved no picture of the small table" >&2; exit 1; }
if command -v gnuplot >/dev/null; then
  row "20x3 bar chart saved as PNG / gnuplot png" \
    "$(pair "$PELTRANE" -o small.png t20x3.me ::: gnuplot small.gp)" 0.12
  if [ -n "${PELTRANE_BASE:-}" ]; then
    row "  (older build) 20x3 PNG / gnuplot png" \
      "$(pair "$PELTRANE_BASE" -o small.png t20x3.me ::: gnuplot small.gp)" -
  fi
else
  echo "MISSED: gnuplot is not installed (scripts/setup.sh --bench), so the small save is not compared"
  missed=$((missed + 1))
fi
[ "$missed" -eq 0 ] || { echo "$missed target(s) missed"; exit 1; }
