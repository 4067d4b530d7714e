#!/usr/bin/env bash
# The whole pipeline in one command: a data file becomes a chart, the chart is
# saved as an MSP bitmap and a PNG picture, and the bitmap becomes a printer
# file. Usage: examples/pipeline.sh [OUTDIR [DATAFILE]]
# (default: ./pipeline-out and the example GRAPH.ME)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-pipeline-out}"
data="${2:-$here/GRAPH.ME}"
[ -r "$data" ] || { echo "cannot read the data file $data" >&2; exit 1; }
mkdir -p "$out"
out="$(cd "$out" && pwd)"

find_program() {
  local name="$1"
  if [ -x "$here/../build/$2/$name" ]; then echo "$here/../build/$2/$name"
  elif command -v "$name" >/dev/null; then command -v "$name"
  else echo "$name not found: build the project first (bash scripts/run.sh)" >&2; exit 1
  fi
}
peltrane="${PELTRANE:-$(find_program peltrane chart)}"
tasselin="${TASSELIN:-$(find_program tasselin printer)}"
corbisal="${CORBISAL:-$(find_program corbisal calc)}"

name="$(basename "$data")"
[ "$(cd "$(dirname "$data")" && pwd)/$name" = "$out/$name" ] || cp "$data" "$out/$name"
cd "$out"
# F opens the Files menu, 1 asks for a picture name (answered by the next
# line), ^ (Escape) leaves the menu, Q quits.
printf 'F1\nchart.msp\n1\nchart.png\n^Q\n' > save-chart.keys
env -u DISPLAY -u WAYLAND_DISPLAY "$peltrane" "$name" save-chart.keys </dev/null
"$tasselin" chart.msp chart.prn
"$tasselin" chart.msp chart-turned.prn /H
# The calculator on the first data row: its values joined into one calculation.
row="$(grep -m1 -E '^[[:blank:]]*[-+.0-9]' "$name" | sed 's/:.*//' | tr -d ' \t' || true)"
values="$(tr ',' '\n' <<<"$row" | grep -v '^$' || true)"
if [ -n "$values" ]; then
  count="$(wc -l <<<"$values")"
  calculation="($(paste -sd+ <<<"$values"))/$count"
  echo "Mean of the first row, $calculation, by the calculator: $("$corbisal" "$calculation")"
fi
ls -l "$out"/chart.msp "$out"/chart.png "$out"/chart.prn "$out"/chart-turned.prn
