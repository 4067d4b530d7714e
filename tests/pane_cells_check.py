#!/usr/bin/env python3
"""Compares a pane captured with colours (tmux capture-pane -p -e) with the
cells terminal_cells expects; prints the first differences.
Usage: pane_cells_check.py PANE CELLS"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import terminal_screen as ts

pane = open(sys.argv[1], "rb").read().split(b"\n")
lines = open(sys.argv[2]).read().splitlines()
_, col, row, cols, rows = lines[0].split()
screen = ts.Screen(200, len(pane), 8, 16)
for r, line in enumerate(pane):
    screen.row, screen.col = r, 0
    screen.feed(line)
differ = []
for line in lines[1:]:
    r, c, ch, fg, bg = map(int, line.split())
    got = screen.cells.get((r, c), (32, 7, 0))
    # A blank is a blank whatever its foreground.
    if got != (ch, fg, bg) and not (ch == 32 and got[0] == 32 and got[2] == bg):
        differ.append(((r, c), got, (ch, fg, bg)))
print(f"{len(differ)} of {len(lines) - 1} cells differ", *differ[:5], sep="\n")
sys.exit(1 if differ or len(lines) < 1000 else 0)
