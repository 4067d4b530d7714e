#!/usr/bin/env python3
"""A terminal played by a test: runs a program on a pseudo-terminal of a
given size, answers its questions as a kitty, sixel or plain terminal would,
types keys, times and keeps the bytes it writes, and reads them back into
what a terminal would show (cells for symbols, pixels for kitty and sixel)."""
import base64
import fcntl
import os
import pty
import re
import select
import struct
import subprocess
import tempfile
import termios
import time
import zlib

ANSWERS = {
    # Device attributes: 4 is sixel.
    "kitty": (b"\x1b_Gi=31;OK\x1b\\", b"\x1b[?62;22c"),
    "sixel": (b"", b"\x1b[?62;4;22c"),
    "symbols": (b"", b"\x1b[?62;22c"),
}


class Terminal:
    def __init__(self, argv, protocol, cols, rows, cell_width, cell_height, env, cwd):
        self.protocol, self.cols, self.rows = protocol, cols, rows
        self.cw, self.ch = cell_width, cell_height
        self.out = bytearray()
        self.answered = False
        pid, fd = pty.fork()
        if pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ,
                        struct.pack("HHHH", rows, cols, cols * cell_width, rows * cell_height))
            os.chdir(cwd)
            os.execve(argv[0], argv, env)
        self.pid, self.fd = pid, fd
        self.status = None

    def pump(self, timeout):
        """Reads what comes within timeout seconds; True if anything came."""
        r, _, _ = select.select([self.fd], [], [], timeout)
        if not r:
            return False
        try:
            data = os.read(self.fd, 1 << 20)
        except OSError:
            data = b""
        if not data:
            self.reap()
            return False
        self.out += data
        if not self.answered and b"\x1b[c" in self.out:
            kitty, attributes = ANSWERS[self.protocol]
            if b"\x1b_Gi=31" in self.out:
                os.write(self.fd, kitty)
            os.write(self.fd, attributes)
            self.answered = True
        return True

    def settle(self, quiet=0.4, limit=10.0):
        """Reads until nothing comes for quiet seconds; the time of the last byte."""
        last = time.monotonic()
        end = last + limit
        while time.monotonic() < end:
            if self.pump(quiet):
                last = time.monotonic()
            else:
                break
        return last

    def key(self, text):
        os.write(self.fd, text.encode())

    def reap(self):
        if self.status is None:
            _, s = os.waitpid(self.pid, 0)
            self.status = os.waitstatus_to_exitcode(s)
        return self.status

    def finish(self, limit=10.0):
        end = time.monotonic() + limit
        while self.status is None and time.monotonic() < end:
            if not self.pump(0.2) and self.status is None:
                pid, s = os.waitpid(self.pid, os.WNOHANG)
                if pid:
                    self.status = os.waitstatus_to_exitcode(s)
        return self.status


def sixel_pixels(dcs):
    """A sixel sequence decoded (libsixel's sixel2png, then ImageMagick)."""
    with tempfile.TemporaryDirectory() as d:
        six, png = os.path.join(d, "a.six"), os.path.join(d, "a.png")
        with open(six, "wb") as f:
            f.write(dcs)
        subprocess.run(["sixel2png", "-i", six, "-o", png], check=True)
        return read_picture(png)


def read_picture(path):
    """(width, height, RGB bytes, top row first) of a picture ImageMagick reads."""
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return int(size[0]), int(size[1]), rgb


class Screen:
    """What a terminal shows after the bytes: cells, and pixels of pictures."""

    def __init__(self, cols, rows, cw, ch):
        self.cols, self.rows, self.cw, self.ch = cols, rows, cw, ch
        self.cells = {}
        self.pixels = bytearray(cols * cw * rows * ch * 3)
        self.images = {}  # kitty image number: (row, col, width, height, rgb)
        self.row = self.col = 0
        self.fg, self.bg = 7, 0
        self.pending = None
        self.scrolled = False

    def paste(self, row, col, width, height, rgb):
        W = self.cols * self.cw
        for y in range(height):
            py = row * self.ch + y
            if py >= self.rows * self.ch:
                break
            start = (py * W + col * self.cw) * 3
            n = min(width, W - col * self.cw) * 3
            self.pixels[start:start + n] = rgb[y * width * 3:y * width * 3 + n]

    def kitty(self, control, payload):
        keys = dict(kv.split("=", 1) for kv in control.split(",") if "=" in kv)
        if keys.get("a") == "q":
            return
        if keys.get("a") == "d":
            self.images.pop(int(keys.get("i", "0")), None)
            return
        if self.pending is None:
            self.pending = (keys, bytearray())
        self.pending[1].extend(payload)
        if keys.get("m", "0") == "0" or (self.pending[0] is not keys and keys.get("m") == "0"):
            first, data = self.pending
            self.pending = None
            raw = base64.b64decode(bytes(data))
            if first.get("o") == "z":
                raw = zlib.decompress(raw)
            w, h = int(first["s"]), int(first["v"])
            number = int(first.get("i", "0"))
            self.images[number] = (self.row, self.col, w, h, raw)
            self.paste(self.row, self.col, w, h, raw)

    def feed(self, data):
        data = bytes(data)
        i = 0
        csi = re.compile(rb"\x1b\[([0-9;?]*)([@-~])")
        while i < len(data):
            b = data[i]
            if data.startswith(b"\x1b[", i):
                m = csi.match(data, i)
                if not m:
                    break
                params, final = m.group(1).decode(), m.group(2)
                nums = [int(x) if x else 0 for x in params.lstrip("?").split(";")] if params else []
                if final == b"H":
                    self.row = (nums[0] if nums else 1) - 1
                    self.col = (nums[1] if len(nums) > 1 else 1) - 1
                elif final == b"m":
                    for n in nums or [0]:
                        if n == 0: self.fg, self.bg = 7, 0
                        elif 30 <= n <= 37: self.fg = n - 30
                        elif 90 <= n <= 97: self.fg = n - 90 + 8
                        elif 40 <= n <= 47: self.bg = n - 40
                        elif 100 <= n <= 107: self.bg = n - 100 + 8
                elif final == b"J" and nums == [2]:
                    self.cells.clear()
                i = m.end()
            elif data.startswith(b"\x1b_G", i):
                end = data.index(b"\x1b\\", i)
                body = data[i + 3:end].decode()
                control, _, payload = body.partition(";")
                self.kitty(control, payload.encode())
                i = end + 2
            elif data.startswith(b"\x1bP", i):
                end = data.index(b"\x1b\\", i)
                dcs = data[i:end + 2]
                w, h, rgb = sixel_pixels(dcs)
                m = re.search(rb'"1;1;(\d+);(\d+)', dcs)
                if m:
                    h = min(h, int(m.group(2)))
                self.paste(self.row, self.col, w, h, rgb)
                if self.row * self.ch + h > self.rows * self.ch:
                    self.scrolled = True
                i = end + 2
            elif b == 0x1b:
                i += 2
            elif b == 0x0a:
                self.row += 1
                if self.row >= self.rows:
                    self.scrolled = True
                i += 1
            elif b < 0x20:
                i += 1
            else:
                n = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                self.cells[(self.row, self.col)] = (ord(data[i:i + n].decode()), self.fg, self.bg)
                self.col = min(self.col + 1, self.cols - 1)
                i += n

    def crop(self, x, y, width, height):
        W = self.cols * self.cw
        out = bytearray()
        for row in range(y, y + height):
            out += self.pixels[(row * W + x) * 3:(row * W + x + width) * 3]
        return bytes(out)


def nearest_indices(rgb, palette):
    """Each pixel as the index of the nearest palette colour (sixel colours
    are in percent, so 0x55 comes back as 0x54)."""
    cache, out = {}, bytearray(len(rgb) // 3)
    for i in range(len(out)):
        key = rgb[i * 3:i * 3 + 3]
        if key not in cache:
            cache[key] = min(range(len(palette)), key=lambda k: sum(
                (palette[k][j] - key[j]) ** 2 for j in range(3)))
        out[i] = cache[key]
    return bytes(out)


PC_COLOURS = [(c >> 16, c >> 8 & 255, c & 255) for c in (
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF)]
