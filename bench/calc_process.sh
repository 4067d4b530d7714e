#!/usr/bin/env bash
# Times the whole calculator process on the help text's command-line example
# against bc -l and qalc doing the same calculation, and an empty C++ program
# linked as ours are (bench/empty_program.cpp), in turns in one run
# (bench/process_timer.py). Target: the calculator is faster than each peer,
# except a peer that is itself faster than the empty C++ program: that is
# below the floor kept while the shared C++ runtime stays, and its line says
# so instead (the calculator's start against that floor is checked in
# startup_process.sh). Status 1 when a target is missed, each miss on a line
# with MISSED.
# Usage: bench/calc_process.sh [RUNS]   (CORBISAL: the binary, default
# build-bench/calc/corbisal; EMPTY_PROGRAM, default
# build-bench/bench/empty_program)
set -euo pipefail
cd "$(dirname "$0")/.."
CORBISAL=${CORBISAL:-build-bench/calc/corbisal}
EMPTY_PROGRAM=${EMPTY_PROGRAM:-build-bench/bench/empty_program}
for exe in "$CORBISAL" "$EMPTY_PROGRAM"; do
  [ -x "$exe" ] || { echo "calc_process: build $exe first (scripts/bench.sh)" >&2; exit 1; }
done
for tool in bc qalc; do
  command -v "$tool" >/dev/null || { echo "calc_process: needs $tool (scripts/setup.sh --bench)" >&2; exit 1; }
done
runs="${1:-201}"
input=$(mktemp)
trap 'rm -f "$input"' EXIT
printf '3+4*5.76-s(4)\nquit\n' >"$input" # bc's s() is the sine

read -r ours bc qalc empty < <(python3 bench/process_timer.py "$runs" "$CORBISAL" '3+4*5.76-sin(4)' ::: \
  bc -l "$input" ::: qalc -t '3+4*5.76-sin(4)' ::: "$EMPTY_PROGRAM")
missed=0
for peer in "bc -l:$bc" "qalc:$qalc"; do
  awk -v n="${peer%%:*}" -v a="$ours" -v b="${peer#*:}" -v e="$empty" 'BEGIN {
    if (b < e) {
      printf "corbisal %8.3f ms  %-6s %8.3f ms  ratio %5.3f (no target: %s is faster than the empty C++ program, %.3f ms)\n",
             a, n, b, a / b, n, e
      exit 0
    }
    printf "corbisal %8.3f ms  %-6s %8.3f ms  ratio %5.3f (target below 1)  %s\n", a, n, b, a / b,
           (a < b ? "met" : "MISSED")
    exit (a < b ? 0 : 1) }' || missed=$((missed + 1))
done
[ "$missed" -eq 0 ] || { echo "$missed target(s) missed"; exit 1; }
