#!/usr/bin/env bash
# The chart on a terminal with no window system, as kitty, sixel and plain
# terminals show it: the bytes read back are the chart saved with F1.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PELTRANE:?PELTRANE must name the peltrane binary}"
: "${TERMINAL_CELLS:?TERMINAL_CELLS must name the terminal_cells helper}"
need_tools python3 sixel2png convert identify
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/../examples/GRAPH.ME" "$work/"
python3 "$here/terminal_monitor_check.py" "$(realpath "$PELTRANE")" "$(realpath "$TERMINAL_CELLS")" GRAPH.ME "$work"
