#!/usr/bin/env python3
"""The terminal monitor as a user's terminal sees it: for each way of drawing
(kitty, sixel, symbols) the chart is drawn on a pseudo-terminal, changed with
keys, then saved with F1; the bytes written, read back into pixels or cells,
must be the saved picture (ink black on white paper: the chart's colour 7
on 0). The terminal must be left as it was found.
Usage: terminal_monitor_check.py PELTRANE TERMINAL_CELLS DATAFILE WORKDIR"""
import fcntl
import os
import signal
import struct
import subprocess
import sys
import termios

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import terminal_screen as ts

peltrane, cells_tool, data, work = sys.argv[1:5]
failures = 0


def check(name, ok):
    global failures
    print(("ok: " if ok else "FAIL: ") + name)
    if not ok:
        failures += 1


def run(protocol, cols, rows, cw, ch, resize=None):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "PELTRANE_MONITOR")}
    env["TERM"] = "xterm-256color"
    saved = os.path.join(work, protocol + ".png")
    if os.path.exists(saved):
        os.remove(saved)
    t = ts.Terminal([peltrane, data], protocol, cols, rows, cw, ch, env, work)
    t.settle()
    for k in "vs3m":  # bar, scatter, 3d, menu hidden: each a new picture
        t.key(k)
        t.settle()
    start = 0
    if resize:  # the window made smaller: the picture drawn again to fit
        cols, rows = resize
        start = len(t.out)
        fcntl.ioctl(t.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, cols * cw, rows * ch))
        t.settle()
    shown = bytes(t.out[start:])
    t.key("F1")
    t.settle()
    t.key(protocol + ".png\r")
    t.settle()
    t.key("\x1bq")
    status = t.finish()
    check(f"{protocol}: Q ends it with status 0", status == 0)
    check(f"{protocol}: the chart was saved", os.path.exists(saved))
    out = bytes(t.out)
    check(f"{protocol}: the alternate screen is left and the cursor shown",
          out.rstrip().endswith(b"\x1b[?25h\x1b[?1049l"))
    screen = ts.Screen(cols, rows, cw, ch)
    screen.feed(shown)
    if resize:
        check(f"{protocol}: a new size clears the screen first", shown.find(b"\x1b[2J") >= 0)
    check(f"{protocol}: the terminal never scrolled", not screen.scrolled)
    return screen, saved, out


# Kitty and sixel: 640 x 480 at one terminal pixel a screen pixel (sixel
# leaves the bottom row free).
for protocol, rows in (("kitty", 30), ("sixel", 31)):
    screen, saved, out = run(protocol, 80, rows, 8, 16)
    if not os.path.exists(saved):
        continue
    w, h, rgb = ts.read_picture(saved)
    want = bytes(0 if rgb[i:i + 3] == b"\xff\xff\xff" else 7 for i in range(0, len(rgb), 3))
    got = ts.nearest_indices(screen.crop(0, 0, w, h), ts.PC_COLOURS)
    differ = sum(1 for a, b in zip(want, got) if a != b)
    check(f"{protocol}: the picture shown is the saved {w}x{h} chart ({differ} pixels differ)",
          (w, h) == (640, 480) and differ == 0)
    if protocol == "kitty":
        placed = set(screen.images)
        check("kitty: every image placed is removed on leaving",
              placed and all(f"a=d,d=I,i={n},".encode() in out[-8192:] for n in placed))

# Symbols: a 100 x 40 terminal of 8 x 16 cells, then one of 70 x 25 (the
# picture follows the window); cells as the helper reduces the saved picture.
for size, resize in (((100, 40), None), ((100, 40), (70, 25))):
    screen, saved, out = run("symbols", *size, 8, 16, resize)
    cols, rows = resize or size
    if not os.path.exists(saved):
        continue
    ppm = os.path.join(work, "symbols.ppm")
    subprocess.run(["convert", saved, "-depth", "8", ppm], check=True)
    lines = subprocess.run([cells_tool, ppm, "VGA12", str(cols), str(rows), "8", "16", "7"], check=True,
                           capture_output=True, text=True).stdout.splitlines()
    expected = {}
    for line in lines[1:]:
        r, c, ch, fg, bg = map(int, line.split())
        expected[(r, c)] = (ch, fg, bg)
    differ = [k for k, v in expected.items() if screen.cells.get(k, (32, 7, 0)) != v]
    check(f"symbols at {cols}x{rows}: every cell is the saved chart's "
          f"({len(differ)} of {len(expected)} differ)", len(expected) > 1000 and not differ)

# Every way out gives the terminal back, the pictures removed: Ctrl-C (the
# break key), SIGTERM and SIGHUP; and a fatal error (a data line too long,
# found after the screen is on) is written where the user can read it.
with open(os.path.join(work, "long.me"), "w") as f:
    f.write("TITLE:" + "x" * 100000 + "\n")
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "PELTRANE_MONITOR")}
t = ts.Terminal([peltrane, "long.me"], "kitty", 80, 30, 8, 16, env, work)
t.settle()
t.key("x")
status = t.finish()
out = bytes(t.out)
leave = out.rfind(b"\x1b[?1049l")
check("fatal error: the screen given back, then the message, then status 1",
      status == 1 and 0 <= leave < out.find(b"Fatal error in PELTRANE\r\n\r\nlong.me:1: Data line too long"))
for name, how in (("Ctrl-C", "\x03"), ("SIGTERM", signal.SIGTERM), ("SIGHUP", signal.SIGHUP)):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "PELTRANE_MONITOR")}
    t = ts.Terminal([peltrane, data], "kitty", 80, 30, 8, 16, env, work)
    t.settle()
    if isinstance(how, str):
        t.key(how)
    else:
        os.kill(t.pid, how)
    t.finish()
    tail = bytes(t.out)[-8192:]
    check(f"{name}: pictures removed and the screen given back",
          b"a=d,d=I,i=7101," in tail and tail.rstrip().endswith(b"\x1b[?25h\x1b[?1049l"))

sys.exit(1 if failures else 0)
