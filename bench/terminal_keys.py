#!/usr/bin/env python3
"""The terminal monitor's speed: for each way of drawing, a 640 x 480 screen
on a pseudo-terminal; each of the keys V, S, L and 3 changes the chart, and
the time from the key to the last byte of the new chart is measured, with
the bytes it took; and the start-up, from the start of the process to the
last byte of the first frame, beside a batch run saving the same chart as
PNG, one before each start. Targets: a key within 10 ms on the character-cell
screen and 30 ms in the other ways; start-up within 1.5 times the batch run
in the kitty, sixel and cell ways (the plain-text screen's start is shown, with
no target). Every miss is named and makes the exit status 1.
Usage: terminal_keys.py PELTRANE DATAFILE [RUNS]"""
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import terminal_screen as ts

STARTUP_RATIO = 1.5
peltrane, data = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 9
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "PELTRANE_MONITOR")}
env["TERM"] = "xterm-256color"
env["LANG"] = "C.UTF-8"
ts.ANSWERS["cells"] = ts.ANSWERS["symbols"]
ts.ANSWERS["text"] = (b"", b"")
# way, rows, key target in ms, TERM
ways = (("kitty", 30, 30.0, "xterm-256color"), ("sixel", 31, 30.0, "xterm-256color"),
        ("cells", 30, 10.0, "xterm-256color"), ("text", 30, 30.0, "dumb"))
misses = []


def batch_run(work):
    """One batch run on the same kind of pseudo-terminal, to its exit: ms."""
    began = time.monotonic()
    t = ts.Terminal([peltrane, "-o", os.path.join(work, "batch.png"), data], "text", 80, 30, 8, 16, env, work)
    if t.finish() != 0:
        sys.exit("terminal_keys: the batch run failed")
    return (time.monotonic() - began) * 1000


with tempfile.TemporaryDirectory() as work:
    batch_run(work)  # the page cache warmed
    print(f"{'way':6} {'start ms':>9} {'batch ms':>9} {'frame bytes':>12} "
          + " ".join(f"{k + ' ms':>7} {k + ' bytes':>8}" for k in "SVL3"))
    for way, rows, target, term in ways:
        times = {k: [] for k in "SVL3"}
        sizes = {k: [] for k in "SVL3"}
        starts, batch, full = [], [], None
        enter = b"\n" if way == "text" else b""
        for _ in range(runs):
            # A batch run before each start, so that a change in the
            # machine's load falls on both alike.
            batch.append(batch_run(work))
            began = time.monotonic()
            t = ts.Terminal([peltrane, data], way, 80, rows, 8, 16, dict(env, TERM=term), work)
            last = t.settle(quiet=0.3)
            starts.append((last - began) * 1000)
            if full is None:
                full = len(t.out)
            for k in "svl3":  # each a different chart from the one before
                before = len(t.out)
                sent = time.monotonic()
                t.key(k + enter.decode())
                last = t.settle(quiet=0.3)
                times[k.upper()].append((last - sent) * 1000)
                sizes[k.upper()].append(len(t.out) - before)
            t.key("q" + enter.decode())
            t.finish()
        start_ms, batch_ms = statistics.median(starts), statistics.median(batch)
        row = f"{way:6} {start_ms:>9.1f} {batch_ms:>9.1f} {full:>12} "
        for k in "SVL3":
            ms = statistics.median(times[k])
            if ms > target:
                misses.append(f"{way} key {k} {ms:.1f} ms (target {target:.0f})")
            row += f"{ms:>7.1f} {int(statistics.median(sizes[k])):>8} "
        print(row)
        if way != "text" and start_ms > STARTUP_RATIO * batch_ms:
            misses.append(f"{way} start-up {start_ms:.1f} ms (target {STARTUP_RATIO * batch_ms:.1f})")
print(f"targets: a key within 10 ms (cells) or 30 ms (others), start-up within "
      f"{STARTUP_RATIO} times the batch run but for text (medians of {runs} runs)")
for m in misses:
    print("MISSED: " + m)
sys.exit(1 if misses else 0)
