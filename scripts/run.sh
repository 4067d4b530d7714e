#!/usr/bin/env bash
# Installs what building the programs needs, builds the three programs (no
# tests), and shows the bundled example chart: in a window when a display is
# available, else drawn offscreen and saved as build/GRAPH.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build -DBUILD_TESTING=OFF -DSUITE_BENCH=OFF
top="$PWD"
cd examples
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$top/build/chart/peltrane" GRAPH.ME "$@"
fi
keys="$(mktemp)"
trap 'rm -f "$keys"' EXIT
printf 'F1\n../build/GRAPH.png\n^Q\n' > "$keys"
"$top/build/chart/peltrane" GRAPH.ME "$keys" </dev/null
echo "No display: the chart of examples/GRAPH.ME was drawn offscreen and saved as build/GRAPH.png"
