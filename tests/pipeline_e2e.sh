#!/usr/bin/env bash
# The example pipeline in a scratch directory: data file, chart, MSP and PNG,
# printer files; every file checked against an independent reading.
set -euo pipefail
: "${PELTRANE:?}" "${CORBISAL:?}" "${TASSELIN:?}" "${SOURCE_DIR:?}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# With DISPLAY set the pipeline must still draw offscreen and never wait.
DISPLAY=:99 timeout 60 bash "$SOURCE_DIR/examples/pipeline.sh" out </dev/null >log 2>&1 ||
  { cat log; echo "FAIL: pipeline.sh failed"; exit 1; }
grep -q 'Mean of the first row, by the calculator: = 12$' log ||
  { cat log; echo "FAIL: no calculator line"; exit 1; }
cd out
python3 "$here/chart_files.py" chart chart
python3 "$here/chart_files.py" print chart.msp chart.prn upright
python3 "$here/chart_files.py" print chart.msp chart-turned.prn turned24
# The data file it started from is left as it was.
cmp -s GRAPH.ME "$SOURCE_DIR/examples/GRAPH.ME" || { echo "FAIL: GRAPH.ME changed"; exit 1; }

# A second run into the same directory replaces the files.
cd "$work"
timeout 60 bash "$SOURCE_DIR/examples/pipeline.sh" out </dev/null >log 2>&1 ||
  { cat log; echo "FAIL: second run"; exit 1; }
echo "pipeline made chart.msp, chart.png, chart.prn and chart-turned.prn"
