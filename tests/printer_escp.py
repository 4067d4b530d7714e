#!/usr/bin/env python3
"""Helpers for the printing utility's end-to-end test: MSP files and the
printer bytes they should give, written independently of the program."""
import random
import struct
import sys


def msp_bytes(width, height, bitmap):
    words = [0x6144, 0x4D6E, width, height, 1, 1, 0, 0, 0, 0, 0, 0]
    checksum = 0
    for w in words:
        checksum ^= w
    return struct.pack("<16H", *(words + [checksum, 0, 0, 0])) + bitmap


def escp(width, height, bitmap, layout="upright", single=False, margin=6,
         spacing=8, esc2=False, line_feed=True):
    b = width // 8
    rows = [bitmap[r * b:(r + 1) * b] for r in range(height)]
    out = bytearray([0x1B, 0x41, spacing & 0xFF])
    if esc2:
        out += b"\x1b2"
    out += b"\x1bO"

    def fix(d):
        return 0x0A if d == 0x1A else d

    def band(command, columns, data):
        nonlocal out
        out += b" " * max(margin, 0) + command + bytes([columns % 256, columns // 256])
        out += bytes(fix(d) for d in data) + b"\r" + (b"\n" if line_feed else b"")

    if layout == "upright":
        for r in range(0, height, 8):
            data = []
            for x in range(b * 8):
                d = 0
                for j in range(8):
                    if r + j < height and not rows[r + j][x // 8] & (0x80 >> (x % 8)):
                        d |= 0x80 >> j
                data.append(d)
            band(b"\x1bL", 8 * b, data)
    else:
        group = 3 if layout == "turned24" else 1
        mode = {(1, False): 1, (1, True): 0, (3, False): 40, (3, True): 39}[(group, single)]
        for c in range(0, b, group):
            data = []
            for r in range(height):
                row = rows[height - 1 - r]
                col = [(~row[c + g]) & 0xFF if c + g < b else 0 for g in range(group)]
                data += col if single else col + col
            band(b"\x1b*" + bytes([mode]), height if single else 2 * height, data)
    return bytes(out)


if __name__ == "__main__":
    # printer_escp.py DIR: writes the fixtures and their expected streams.
    d = sys.argv[1]
    rnd = random.Random(5)
    pictures = {
        "random": (72, 45, bytes(rnd.randrange(256) for _ in range(9 * 45))),
        "cga": (640, 200, bytes([0xFF]) * 16000),
        "black": (24, 9, bytes(27)),
        "ones": (16, 3, bytes([0xE5, 0x1A] * 3)),
        "wide": (264, 37, bytes(rnd.randrange(256) for _ in range(33 * 37))),
    }
    for name, (w, h, bits) in pictures.items():
        open(f"{d}/{name}.msp", "wb").write(msp_bytes(w, h, bits))
        for tag, kw in {
            "default": {},
            "P": {"layout": "turned8"},
            "H": {"layout": "turned24"},
            "PD": {"layout": "turned8", "single": True},
            "HD": {"layout": "turned24", "single": True},
            "S0F0": {"margin": 0, "line_feed": False},
            "IL24S2": {"esc2": True, "spacing": 24, "margin": 2},
        }.items():
            open(f"{d}/{name}.{tag}.expected", "wb").write(escp(w, h, bits, **kw))
