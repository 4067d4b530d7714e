#!/usr/bin/env bash
# The chart program on a terminal with no window system: how soon a key's
# new chart is on a pseudo-terminal, and in how many bytes, drawn as kitty
# images, sixels and block symbols (bench/terminal_keys.py).
# Usage: PELTRANE=path bench/peltrane_terminal.sh [RUNS]
set -euo pipefail
: "${PELTRANE:?set PELTRANE to the peltrane binary}"
here="$(cd "$(dirname "$0")" && pwd)"
python3 "$here/terminal_keys.py" "$PELTRANE" "$here/../examples/GRAPH.ME" "${1:-5}"
