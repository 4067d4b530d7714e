#!/usr/bin/env bash
# Times the whole calculator process on the help text's command-line
# example against bc -l and qalc doing the same calculation (target: the
# calculator is faster than both). Uses hyperfine when installed, else a
# loop timed with date.
set -euo pipefail
cd "$(dirname "$0")/.."
CORBISAL=${CORBISAL:-build-bench/calc/corbisal}
[ -x "$CORBISAL" ] || { echo "calc_process: build $CORBISAL first (scripts/bench.sh)" >&2; exit 1; }
input=$(mktemp)
trap 'rm -f "$input"' EXIT
printf '3+4*5.76-s(4)\nquit\n' >"$input" # bc's s() is the sine

peers=("$CORBISAL 3+4*5.76-sin(4)" "bc -l $input")
command -v bc >/dev/null || peers=("${peers[0]}")
command -v qalc >/dev/null && peers+=("qalc -t 3+4*5.76-sin(4)")

if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 20 --min-runs 200 "${peers[@]}"
else
  runs=200
  for cmd in "${peers[@]}"; do
    start=$(date +%s%N)
    for _ in $(seq "$runs"); do
      $cmd </dev/null >/dev/null
    done
    end=$(date +%s%N)
    printf '%-40s %8.1f us per run\n' "$cmd" "$(( (end - start) / runs / 1000 ))"
  done
fi
