#!/usr/bin/env bash
# Times the whole calculator process on the help text's command-line example
# against bc -l and qalc doing the same calculation, in turns in one run
# (bench/process_timer.py). Target: the calculator is faster than each.
# Status 1 when a target is missed, each miss on a line with MISSED.
# Usage: bench/calc_process.sh [RUNS]   (CORBISAL: the binary, default
# build-bench/calc/corbisal)
set -euo pipefail
cd "$(dirname "$0")/.."
CORBISAL=${CORBISAL:-build-bench/calc/corbisal}
[ -x "$CORBISAL" ] || { echo "calc_process: build $CORBISAL first (scripts/bench.sh)" >&2; exit 1; }
for tool in bc qalc; do
  command -v "$tool" >/dev/null || { echo "calc_process: needs $tool (scripts/setup.sh --bench)" >&2; exit 1; }
done
runs="${1:-201}"
input=$(mktemp)
trap 'rm -f "$input"' EXIT
printf '3+4*5.76-s(4)\nquit\n' >"$input" # bc's s() is the sine

read -r ours bc qalc < <(python3 bench/process_timer.py "$runs" "$CORBISAL" '3+4*5.76-sin(4)' ::: \
  bc -l "$input" ::: qalc -t '3+4*5.76-sin(4)')
missed=0
for peer in "bc -l:$bc" "qalc:$qalc"; do
  awk -v n="${peer%%:*}" -v a="$ours" -v b="${peer#*:}" 'BEGIN {
    printf "corbisal %8.3f ms  %-6s %8.3f ms  ratio %5.3f (target below 1)  %s\n", a, n, b, a / b,
           (a < b ? "met" : "MISSED")
    exit (a < b ? 0 : 1) }' || missed=$((missed + 1))
done
[ "$missed" -eq 0 ] || { echo "$missed target(s) missed"; exit 1; }
