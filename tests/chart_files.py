#!/usr/bin/env python3
"""Checks of the files the chart pipeline makes, independent of the programs:
an MSP picture agrees with the PNG saved from the same screen, and a printer
file holds exactly the bytes that picture should give.

chart_files.py chart NAME...        NAME.msp and NAME.png agree, the picture
                                    is not blank, and the NAMEs all differ
chart_files.py print MSP PRN LAYOUT the printer file of MSP in LAYOUT
                                    (upright, turned8 or turned24)
"""
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from printer_escp import escp  # noqa: E402


def read_msp(path):
    data = open(path, "rb").read()
    if len(data) < 32 or data[:4] != b"DanM":
        raise SystemExit(f"{path}: not an MSP version 1 file")
    words = struct.unpack("<16H", data[:32])
    width, height = words[2], words[3]
    checksum = 0
    for w in words[:12]:
        checksum ^= w
    if checksum != words[12]:
        raise SystemExit(f"{path}: header checksum {words[12]:#x}, expected {checksum:#x}")
    size = 32 + (width // 8) * height
    if len(data) != size:
        raise SystemExit(f"{path}: {len(data)} bytes, expected {size}")
    return width, height, data[32:]


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """Rows of a 1-bit greyscale PNG, packed as in MSP (0x80 leftmost)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]:
            raise SystemExit(f"{path}: bad CRC in chunk {kind!r}")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (1, 0, 0):
        raise SystemExit(f"{path}: depth {depth}, colour type {colour}, interlace {interlace}")
    raw = zlib.decompress(idat)
    stride = (width + 7) // 8
    rows, previous = [], bytearray(stride)
    for r in range(height):
        kind = raw[r * (stride + 1)]
        line = bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 1] if i else 0
            b = previous[i]
            c = previous[i - 1] if i else 0
            line[i] = (line[i] + [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, b"".join(rows)


def check_charts(names):
    seen = {}
    for name in names:
        width, height, bitmap = read_msp(name + ".msp")
        png = read_png(name + ".png")
        if png != (width, height, bitmap):
            raise SystemExit(f"{name}: the MSP and the PNG pictures differ")
        ink = sum(8 - bin(byte).count("1") for byte in bitmap)
        if ink < 500 or ink > width * height // 2:
            raise SystemExit(f"{name}: {ink} black pixels, not a chart")
        if bitmap in seen:
            raise SystemExit(f"{name}: the same picture as {seen[bitmap]}")
        seen[bitmap] = name


def check_print(msp, prn, layout):
    width, height, bitmap = read_msp(msp)
    if open(prn, "rb").read() != escp(width, height, bitmap, layout=layout):
        raise SystemExit(f"{prn}: not the {layout} printer bytes of {msp}")


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "chart":
        check_charts(sys.argv[2:])
    elif len(sys.argv) == 5 and sys.argv[1] == "print":
        check_print(*sys.argv[2:])
    else:
        raise SystemExit(__doc__)
