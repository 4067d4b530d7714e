#!/usr/bin/env python3
"""Finds a saved chart (ink black on white) in a screenshot where the
terminal monitor placed it: each pixel of the placed picture is the saved
picture's pixel it samples, ink shown lit and paper black.
Usage: screenshot_check.py SHOT SAVED "layout COL ROW COLS ROWS WIDTH HEIGHT" CELL_W CELL_H BORDER"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import terminal_screen as ts

shot, saved, layout, cw, ch, border = sys.argv[1:7]
_, col, row, _, _, width, height = layout.split()
col, row, width, height, cw, ch, border = map(int, (col, row, width, height, cw, ch, border))
sw, sh, shot_rgb = ts.read_picture(shot)
fw, fh, saved_rgb = ts.read_picture(saved)
x0, y0 = border + col * cw, border + row * ch
wrong = 0
for y in range(height):
    fy = y * fh // height
    for x in range(width):
        fx = x * fw // width
        ink = saved_rgb[(fy * fw + fx) * 3] == 0
        i = ((y0 + y) * sw + x0 + x) * 3
        lit = sum(shot_rgb[i:i + 3]) > 3 * 40
        wrong += ink != lit
print(f"{wrong} of {width * height} pixels differ at ({x0}, {y0})")
sys.exit(0 if wrong <= width * height // 1000 else 1)
