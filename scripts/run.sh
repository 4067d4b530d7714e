#!/usr/bin/env bash
# Installs what is needed, builds, and shows the bundled example chart.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build -DSUITE_BENCH=OFF
cd examples
exec ../build/chart/peltrane GRAPH.ME "$@"
