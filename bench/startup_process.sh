#!/usr/bin/env bash
# Start-up of the three programs against the floor that stays while the
# shared C++ runtime does: an empty C++ program linked as ours are
# (bench/empty_program.cpp, built with the benchmarks). All are timed in
# turns in one run (bench/process_timer.py), each target a ratio of medians:
#   - corbisal 1: at most 1.3 times the empty program;
#   - peltrane, a batch run that only quits: at most 1.3 times;
#   - tasselin printing a 640 x 480 chart to a file: at most 1.3 times, and
#     faster than pbmtoepson printing the same picture (as PBM) to a file.
# Then what each program maps at start (LD_DEBUG=libs). Status 1 when a
# target is missed, each miss on a line with MISSED.
# Usage: bench/startup_process.sh [RUNS]   (BUILD_DIR: the Release build with
# the benchmarks, default build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
here="$PWD/bench"
build="${BUILD_DIR:-build-bench}"
empty="$build/bench/empty_program"
for exe in "$empty" "$build/calc/corbisal" "$build/chart/peltrane" "$build/printer/tasselin"; do
  [ -x "$exe" ] || { echo "startup_process: build $exe first (scripts/bench.sh)" >&2; exit 1; }
done
command -v pbmtoepson >/dev/null || { echo "startup_process: needs netpbm (scripts/setup.sh --bench)" >&2; exit 1; }
runs="${1:-301}"
empty="$(realpath "$empty")"
corbisal="$(realpath "$build/calc/corbisal")"
peltrane="$(realpath "$build/chart/peltrane")"
tasselin="$(realpath "$build/printer/tasselin")"
unset DISPLAY WAYLAND_DISPLAY FG_DISPLAY
work="$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/startup.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"

. "$here/make_table.sh"
make_table 20 3
printf 'q\n' > quit.keys
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$here" python3 -c '
import bitmaps
rows = bitmaps.chart(640, 480, 640)
bitmaps.write_msp("chart.msp", 640, 480, rows)
bitmaps.write_pbm("chart.pbm", 640, 480, rows)'

{
  read -r t_empty t_corbisal t_peltrane t_tasselin t_pbm
  read -r c_empty c_corbisal c_peltrane c_tasselin c_pbm
} < <(python3 "$here/process_timer.py" "$runs" --cpu \
  "$empty" 1 ::: "$corbisal" 1 ::: "$peltrane" t20x3.me quit.keys ::: \
  "$tasselin" chart.msp chart.prn ::: --out=pbm.prn pbmtoepson chart.pbm)

missed=0
# row NAME OURS THEIRS TARGET: OURS / THEIRS at most TARGET.
row() {
  awk -v n="$1" -v a="$2" -v b="$3" -v t="$4" 'BEGIN {
    r = a / b
    printf "%-44s %8.3f ms %8.3f ms %6.3f  (target %s)  %s\n", n, a, b, r, t, (r <= t ? "met" : "MISSED")
    exit (r <= t ? 0 : 1) }' || missed=$((missed + 1))
}
printf '%-44s %11s %11s %6s\n' "median of $runs runs in turns" "this" "against" "ratio"
row "corbisal 1 / empty C++ program" "$t_corbisal" "$t_empty" 1.3
row "peltrane batch run that quits / empty" "$t_peltrane" "$t_empty" 1.3
row "tasselin 640x480 chart / empty" "$t_tasselin" "$t_empty" 1.3
row "tasselin 640x480 chart / pbmtoepson" "$t_tasselin" "$t_pbm" 1
# Processor time, for comparison: on a busy machine the wall times above
# include waiting for a processor, which weighs on short runs most.
awk -v e="$c_empty" -v c="$c_corbisal" -v p="$c_peltrane" -v t="$c_tasselin" -v b="$c_pbm" 'BEGIN {
  printf "processor time (median, ms): empty %.3f  corbisal %.3f (%.2f)  peltrane %.3f (%.2f)  tasselin %.3f (%.2f; pbmtoepson %.3f)\n",
         e, c, c / e, p, p / e, t, t / e, b }'

echo "libraries each program maps at start (LD_DEBUG=libs):"
for run in "empty_program:$empty 1" "corbisal:$corbisal 1" "peltrane:$peltrane t20x3.me quit.keys" \
           "tasselin:$tasselin chart.msp chart.prn"; do
  name="${run%%:*}"
  libs="$(LD_DEBUG=libs ${run#*:} 2>&1 >/dev/null </dev/null | sed -n 's/.*calling init: //p' |
          xargs -r -n1 basename | sort -u | tr '\n' ' ')"
  printf '  %-14s %s\n' "$name" "$libs"
done
[ "$missed" -eq 0 ] || { echo "$missed start-up target(s) missed"; exit 1; }
