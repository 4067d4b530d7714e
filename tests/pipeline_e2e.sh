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
grep -q -F 'Mean of the first row, (12+15+19+23)/4, by the calculator: = 17.25' log ||
  { cat log; echo "FAIL: no calculator line"; exit 1; }
cd out
python3 "$here/chart_files.py" chart chart
python3 "$here/chart_files.py" print chart.msp chart.prn upright
python3 "$here/chart_files.py" print chart.msp chart-turned.prn turned24
# The data file it started from is left as it was.
cmp -s GRAPH.ME "$SOURCE_DIR/examples/GRAPH.ME" || { echo "FAIL: GRAPH.ME changed"; exit 1; }

# Another data file, into the same directory: every file is replaced.
cd "$work"
cp out/chart.msp first.msp
printf 'TITLEG:Item\nTITLEG:Count\nPARMS:V\n3:a\n-1.5:b\n4:c\n' >own.dat
timeout 60 bash "$SOURCE_DIR/examples/pipeline.sh" out own.dat </dev/null >log 2>&1 ||
  { cat log; echo "FAIL: pipeline.sh out own.dat"; exit 1; }
grep -q -F 'Mean of the first row, (3)/1, by the calculator: = 3' log ||
  { cat log; echo "FAIL: no calculator line for own.dat"; exit 1; }
cmp -s first.msp out/chart.msp && { echo "FAIL: own.dat gave the same chart"; exit 1; }
(cd out && python3 "$here/chart_files.py" chart chart &&
  python3 "$here/chart_files.py" print chart.msp chart.prn upright)

# A data file that cannot be read stops the pipeline before anything runs.
if bash "$SOURCE_DIR/examples/pipeline.sh" out2 missing.dat </dev/null >log 2>&1; then
  echo "FAIL: pipeline.sh with a missing data file succeeded"; exit 1
fi
grep -q 'cannot read the data file missing.dat' log || { cat log; echo "FAIL: no message"; exit 1; }
[ ! -e out2 ] || { echo "FAIL: out2 made for a missing data file"; exit 1; }
echo "pipeline made chart.msp, chart.png, chart.prn and chart-turned.prn"
