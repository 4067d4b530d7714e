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
import re
import termios
import time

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


def base_env(term="xterm-256color"):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "PELTRANE_MONITOR")}
    env["TERM"] = term
    return env


def answered_terminal(argv, cols, rows, cw, ch, env, answers):
    """A sixel terminal whose answers to the questions are answers (bytes)."""
    ts.ANSWERS["custom"] = (b"", answers + b"\x1b[?62;4;22c")
    return ts.Terminal(argv, "custom", cols, rows, cw, ch, env, work)


def reduced(ink, width, height, w, h):
    """The ink-keeping reduction of a width x height picture of 0/1 pixels."""
    def spans(out, n):
        return [(min(i * n // out, n - 1), max(min((i + 1) * n // out, n), i * n // out + 1)) for i in range(out)]
    cols, rows = spans(w, width), spans(h, height)
    out = bytearray(w * h)
    for y, (y0, y1) in enumerate(rows):
        for x, (x0, x1) in enumerate(cols):
            out[y * w + x] = any(ink[yy * width + xx] for yy in range(y0, y1) for xx in range(x0, x1))
    return bytes(out)


# Shrunk: kitty in a window of 600 x 400 pixels shows a picture with every
# line and letter of the saved chart: each pixel ink where any pixel it
# stands for is.
screen, saved, out = run("kitty", 75, 25, 8, 16)
if os.path.exists(saved):
    w, h, rgb = ts.read_picture(saved)
    ink = bytes(0 if rgb[i:i + 3] == b"\xff\xff\xff" else 1 for i in range(0, len(rgb), 3))
    ppm = os.path.join(work, "kitty.ppm")
    subprocess.run(["convert", saved, "-depth", "8", ppm], check=True)
    layout = subprocess.run([cells_tool, ppm, "VGA12", "75", "25", "8", "16", "7", "kitty"], check=True,
                            capture_output=True, text=True).stdout.split()
    col, row, pw, ph = int(layout[1]), int(layout[2]), int(layout[5]), int(layout[6])
    want = reduced(ink, w, h, pw, ph)
    got = bytes(0 if c == 0 else 1
                for c in ts.nearest_indices(screen.crop(col * 8, row * 16, pw, ph), ts.PC_COLOURS))
    differ = sum(1 for a, b in zip(want, got) if a != b)
    check(f"kitty shrunk to 600x400: no line or letter lost ({differ} pixels differ)", differ == 0)

# Sixel follows the window as it grows: the largest picture is asked, not
# the present size (which an xterm answers with the window's).
for query, answer in ((b"\x1b[?2;4;0S", b"\x1b[?2;0;1000;1000S"),):
    t = answered_terminal([peltrane, data], 40, 17, 8, 16, base_env(), answer)
    t.settle()
    asked_largest = query in bytes(t.out)
    start = len(t.out)
    fcntl.ioctl(t.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 31, 80, 640, 496))
    os.kill(t.pid, signal.SIGWINCH)
    t.settle()
    grown = re.findall(rb'"1;1;(\d+);(\d+)', bytes(t.out[start:]))
    t.key("q")
    t.finish()
    check("sixel: the largest picture is asked for", asked_largest)
    check(f"sixel: grown from 320 to 640 pixels across with the window ({grown[:1]})",
          bool(grown) and int(grown[0][0]) == 640)

# Sizes no screen has, from the window and from the answers: a window of
# 65535 x 65535 cells, cells of 257 pixels, a largest sixel picture of
# 2147483647: drawn within bounds, Q ends it, the terminal given back.
for name, cols, rows, cw, ch, protocol in (("65535x65535 cells", 65535, 65535, 1, 1, "sixel"),
                                            ("cells of 257 pixels", 255, 255, 257, 257, "sixel"),
                                            ("kitty, 65535x65535 cells", 65535, 65535, 1, 1, "kitty")):
    answers = b"\x1b[?2;0;2147483647;2147483647S\x1b[6;2147483647;2147483647t\x1b[4;2147483647;2147483647t"
    if protocol == "kitty":
        ts.ANSWERS["custom"] = (b"\x1b_Gi=31;OK\x1b\\", answers + b"\x1b[?62;22c")
        t = ts.Terminal([peltrane, data], "custom", 1, 1, 1, 1, base_env(), work)
    else:
        t = answered_terminal([peltrane, data], 1, 1, 1, 1, base_env(), answers)
    fcntl.ioctl(t.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, min(cols * cw, 65535), min(rows * ch, 65535)))
    t.settle(limit=60)
    t.key("q")
    status = t.finish(limit=60)
    tail = bytes(t.out)[-4096:]
    check(f"{name} ({protocol}): ends with status 0 ({status}), the terminal given back",
          status == 0 and tail.rstrip().endswith(b"\x1b[?25h\x1b[?1049l"))

# The plain-text screen: TERM dumb, empty or unknown, on a terminal that
# answers nothing: not one escape sequence, no wait; the chart as text after
# each line typed, its characters the keys.
ts.ANSWERS["quiet"] = (b"", b"")
for term in ("dumb", "", "no-such-terminal"):
    began = time.monotonic()
    t = ts.Terminal([peltrane, data], "quiet", 80, 24, 8, 16, base_env(term), work)
    while time.monotonic() - began < 5 and b"Quarterly sales by region" not in t.out:
        t.pump(0.02)
    first_ms = (time.monotonic() - began) * 1000
    t.settle(quiet=0.2)
    t.key("f\n")
    t.settle(quiet=0.3)
    menu = bytes(t.out)
    t.key("^\n")
    t.settle(quiet=0.3)
    closed = bytes(t.out[len(menu):])
    t.key("m\n")
    t.settle(quiet=0.3)
    t.key("q\n")
    status = t.finish()
    out = bytes(t.out)
    check(f"TERM={term!r}: F opens the Files menu, ^ alone (Escape) closes it",
          b"1. Save as MSP file" in menu and b"Quarterly" in closed and b"1. Save as MSP file" not in closed)
    check(f"TERM={term!r}: the first frame as text within 500 ms ({first_ms:.0f} ms)", first_ms < 500)
    check(f"TERM={term!r}: no escape byte at all", b"\x1b" not in out)
    check(f"TERM={term!r}: the titles, the menu, then without it the axis labels",
          all(w in out for w in (b"Thousands of units, with regression lines", b"Vertical bar chart",
                                 b"Region and quarter")))
    check(f"TERM={term!r}: Q ends it with status 0", status == 0)

# A terminal that answers nothing, whatever its name: after the questions
# (and the second given to answer them), plain text.
t = ts.Terminal([peltrane, data], "quiet", 80, 24, 8, 16, base_env("xterm-256color"), work)
t.settle(quiet=1.5)
t.key("q\n")
status = t.finish()
out = bytes(t.out)
after = out[out.find(b"\x1b[c") + 3:]
check("no answer at all: the chart as text after the questions, no other escape byte",
      status == 0 and b"Quarterly sales by region" in after and b"\x1b" not in after)

# The character-cell screen follows the window: drawn again at the new size.
t = ts.Terminal([peltrane, data], "symbols", 80, 24, 8, 16, dict(base_env(), LANG="C.UTF-8"), work)
t.settle()
start = len(t.out)
fcntl.ioctl(t.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 160, 1280, 800))
os.kill(t.pid, signal.SIGWINCH)
t.settle()
screen = ts.Screen(160, 50, 8, 16)
screen.feed(bytes(t.out[start:]))
t.key("q")
t.finish()
text = {}
for (r, c), cell in screen.cells.items():
    text.setdefault(r, {})[c] = chr(cell[0])
lines = ["".join(row.get(c, " ") for c in range(160)) for _, row in sorted(text.items())]
check("cells: a larger window gets the chart again, wider (the title moved from column 13 to 35)",
      any(l.find("Quarterly sales by region") >= 30 for l in lines) and not screen.scrolled)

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
