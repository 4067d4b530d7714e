#!/usr/bin/env bash
# Builds the release flavour and runs every benchmark: the Google Benchmark
# executables and the whole-process timing scripts in bench/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --bench
bash scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DSUITE_BENCH=ON
export BUILD_DIR="$PWD/build-bench"
export PELTRANE="$BUILD_DIR/chart/peltrane" CORBISAL="$BUILD_DIR/calc/corbisal" TASSELIN="$BUILD_DIR/printer/tasselin"
for exe in "$BUILD_DIR"/bench/*_bench; do
  [ -x "$exe" ] || continue
  echo "== $(basename "$exe")"
  "$exe" --benchmark_min_time=0.2
done
# A script that misses its target exits non-zero; the others still run, and
# the list of misses comes last.
missed=()
for script in bench/*.sh; do
  [ -f "$script" ] || continue
  echo "== $(basename "$script")"
  bash "$script" || missed+=("$(basename "$script")")
done
if [ ${#missed[@]} -gt 0 ]; then
  echo "== targets missed in: ${missed[*]}"
  exit 1
fi
echo "== every benchmark met its target"
