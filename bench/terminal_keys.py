#!/usr/bin/env python3
"""The terminal monitor's speed: for each way of drawing, a 640 x 480 screen
on a pseudo-terminal; each of the keys V, S, L and 3 changes the chart, and
the time from the key to the last byte of the new picture is measured, with
the bytes it took. Fails when a key takes longer than the target.
Usage: terminal_keys.py PELTRANE DATAFILE [RUNS]"""
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import terminal_screen as ts

TARGET_MS = 30.0
peltrane, data = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "PELTRANE_MONITOR")}
env["TERM"] = "xterm-256color"
slow = 0
print(f"{'protocol':8} {'full frame':>12} " + " ".join(f"{k + ' ms':>8} {k + ' bytes':>9}" for k in "SVL3"))
with tempfile.TemporaryDirectory() as work:
    for protocol, rows in (("kitty", 30), ("sixel", 31), ("symbols", 30)):
        times = {k: [] for k in "SVL3"}
        sizes = {k: [] for k in "SVL3"}
        full = None
        for _ in range(runs):
            t = ts.Terminal([peltrane, data], protocol, 80, rows, 8, 16, env, work)
            t.settle(quiet=0.3)
            if full is None:
                start = bytes(t.out).find(b"\x1b[?1049h")
                full = len(t.out) - start
            for k in "svl3":  # each a different chart from the one before
                before = len(t.out)
                sent = time.monotonic()
                t.key(k)
                last = t.settle(quiet=0.3)
                times[k.upper()].append((last - sent) * 1000)
                sizes[k.upper()].append(len(t.out) - before)
            t.key("q")
            t.finish()
        row = f"{protocol:8} {full:>12} "
        for k in "SVL3":
            ms = statistics.median(times[k])
            slow += ms > TARGET_MS
            row += f"{ms:>8.1f} {int(statistics.median(sizes[k])):>9} "
        print(row)
print(f"target: each key shown within {TARGET_MS:.0f} ms (median of {runs} runs)")
sys.exit(1 if slow else 0)
