#!/usr/bin/env bash
# Makes every example chart without a user: each keystroke script below runs
# on its data file and saves the chart as NAME.msp and NAME.png.
# Usage: examples/charts.sh [OUTDIR]   (default: ./charts-out)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-charts-out}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

if [ -n "${PELTRANE:-}" ]; then peltrane="$PELTRANE"
elif [ -x "$here/../build/chart/peltrane" ]; then peltrane="$here/../build/chart/peltrane"
elif command -v peltrane >/dev/null; then peltrane="$(command -v peltrane)"
else echo "peltrane not found: build the project first (bash scripts/run.sh)" >&2; exit 1
fi

# script          data file     what it makes
charts="
bar.keys          columns.dat   bar chart, each table column at one place (GC)
bar3d.keys        GRAPH.ME      bar chart with 3d depth
scatter.keys      scatter.dat   scatter chart of two XY pairs with Y-on-X lines
line.keys         line.me       line graph of one XY pair
line3d.keys       gcr.me        line graph with 3d depth, columns and rows (GCR)
grc.keys          GRAPH.ME      layout GRC: a group of bars for every row
gcr.keys          GRAPH.ME      layout GCR: a group of bars for every column
gr.keys           GRAPH.ME      layout GR: each row's values at one place
gc.keys           GRAPH.ME      layout GC: each column's values at one place
xy.keys           GRAPH.ME      layout XY: columns 1,2 and 1,3 as a scatter chart
"

cd "$out"
while read -r script data what; do
  [ -n "$script" ] || continue
  cp "$here/$data" "$out/$data"
  # No window and no keyboard: every key comes from the script.
  env -u DISPLAY -u WAYLAND_DISPLAY "$peltrane" "$data" "$here/$script" </dev/null
  name="${script%.keys}"
  echo "$name.msp $name.png: $what"
done <<<"$charts"
