#!/usr/bin/env bash
# The table reader's speed target: a 2000 x 100 table read as CSV in at most
# 1.2 times the time of the same table read as a data file (the medians of
# table_bench's repetitions). A missed target is named and exits 1.
# Usage: BUILD_DIR=build-bench bench/table_speed.sh [REPETITIONS]
set -euo pipefail
: "${BUILD_DIR:?set BUILD_DIR to a build with -DSUITE_BENCH=ON}"
exe="$BUILD_DIR/bench/table_bench"
[ -x "$exe" ] || { echo "no $exe: build with -DSUITE_BENCH=ON" >&2; exit 1; }
repetitions="${1:-9}"
json="$("$exe" --benchmark_format=json --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true --benchmark_min_time=0.2)"
python3 - "$json" <<'PY'
import json, sys
medians = {b["run_name"]: b["real_time"] for b in json.loads(sys.argv[1])["benchmarks"]
           if b.get("aggregate_name") == "median"}
data = medians["BM_table_2000x100_as_data_file"]
csv = medians["BM_table_2000x100_as_csv"]
ratio, target = csv / data, 1.2
verdict = "met" if ratio <= target else "MISSED"
print(f"{'2000x100 table read as CSV / as a data file':44} {csv:9.2f} ms {data:9.2f} ms "
      f"{ratio:7.3f}  (target {target})  {verdict}")
sys.exit(0 if ratio <= target else 1)
PY
