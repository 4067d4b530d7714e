#!/usr/bin/env bash
# The chart program on a terminal with no window system: how soon a key's
# new chart is on a pseudo-terminal, and in how many bytes, drawn as kitty
# images, sixels, the character-cell screen and plain text; and how soon the
# first chart is there beside a batch run saving it as PNG, one before each
# start (bench/terminal_keys.py). Targets: a key within 10 ms on the cell screen,
# 30 ms in the others; start-up within 1.5 times the batch run. A miss is
# named on a MISSED line and the status is 1.
# Usage: PELTRANE=path bench/peltrane_terminal.sh [RUNS]
set -euo pipefail
: "${PELTRANE:?set PELTRANE to the peltrane binary}"
here="$(cd "$(dirname "$0")" && pwd)"
python3 "$here/terminal_keys.py" "$PELTRANE" "$here/../examples/GRAPH.ME" "${1:-9}"
