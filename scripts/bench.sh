#!/usr/bin/env bash
# Builds the release flavour and runs every benchmark: the Google Benchmark
# executables and the whole-process timing scripts in bench/. A benchmark
# reports a missed target on a line with MISSED (and a script exits
# non-zero); every benchmark still runs, and the misses are listed at the
# end, each with the benchmark it came from. Status 1 when any target is
# missed or a benchmark fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --bench
bash scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DSUITE_BENCH=ON
export BUILD_DIR="$PWD/build-bench"
export PELTRANE="$BUILD_DIR/chart/peltrane" CORBISAL="$BUILD_DIR/calc/corbisal" TASSELIN="$BUILD_DIR/printer/tasselin"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
misses=()
# run NAME COMMAND...: runs one benchmark, its output shown and kept; notes
# each line with MISSED, and a failure that named no miss.
run() {
  local name="$1" status=0
  shift
  echo "== $name"
  "$@" 2>&1 | tee "$log" || status=$?
  local found=0
  while IFS= read -r line; do
    misses+=("$name: $(echo "$line" | sed 's/^ *//')")
    found=1
  done < <(grep 'MISSED' "$log" || true)
  if [ "$status" -ne 0 ] && [ "$found" -eq 0 ]; then
    misses+=("$name: failed with status $status")
  fi
}
for exe in "$BUILD_DIR"/bench/*_bench; do
  [ -x "$exe" ] || continue
  run "$(basename "$exe")" "$exe" --benchmark_min_time=0.2
done
for script in bench/*.sh; do
  [ -f "$script" ] || continue
  # make_table.sh is sourced by the chart benchmarks, not run.
  [ "$(basename "$script")" = make_table.sh ] && continue
  run "$(basename "$script")" bash "$script"
done
if [ ${#misses[@]} -gt 0 ]; then
  echo "== ${#misses[@]} target(s) missed:"
  printf '  %s\n' "${misses[@]}"
  exit 1
fi
echo "== every benchmark met its target"
