#!/usr/bin/env python3
"""Pictures in the other formats the printing utility reads (PNG, PBM, MSP
version 2), written independently of the program, and a reader of the
1-bit PNG pages its preview writes."""
import struct
import sys
import zlib


def pixels_of_msp(width, height, bitmap):
    """Rows of booleans, True = ink, from MSP version 1 rows of width / 8."""
    b = width // 8
    return [[not bitmap[y * b + x // 8] & (0x80 >> (x % 8)) for x in range(b * 8)] for y in range(height)]


def pbm_p4(ink):
    h, w = len(ink), len(ink[0])
    out = bytearray(b"P4\n# a comment\n%d %d\n" % (w, h))
    for row in ink:
        for i in range(0, w, 8):
            byte = 0
            for k, v in enumerate(row[i:i + 8]):
                byte |= (0x80 >> k) if v else 0
            out.append(byte)
    return bytes(out)


def pbm_p1(ink):
    h, w = len(ink), len(ink[0])
    lines = ["P1", "# a comment", "%d %d" % (w, h)]
    for row in ink:
        text = "".join("1" if v else "0" for v in row)
        lines.append(" ".join(text[i:i + 35] for i in range(0, len(text), 35)))
    return ("\n".join(lines) + "\n").encode()


def png(ink, kind):
    """kind: gray8, gray1, gray16, rgb, rgba (paper transparent), palette."""
    h, w = len(ink), len(ink[0])
    raw = bytearray()
    for y, row in enumerate(ink):
        raw.append(0)
        if kind == "gray1":
            for i in range(0, w, 8):
                byte = 0
                for k, v in enumerate(row[i:i + 8]):
                    byte |= 0 if v else (0x80 >> k)
                raw.append(byte)
            continue
        for x, v in enumerate(row):
            shade = (x + y) % 100  # ink dark grey, paper light grey
            if kind == "gray8":
                raw.append(shade if v else 255 - shade)
            elif kind == "gray16":
                raw += struct.pack(">H", (shade if v else 255 - shade) * 257)
            elif kind == "rgb":
                raw += bytes([20, 30, 200]) if v else bytes([255, 240, 160])
            elif kind == "rgba":
                raw += bytes([0, 0, 0, 255]) if v else bytes([0, 0, 0, 0])
            elif kind == "palette":
                raw.append(1 if v else 0)
    depth, colour = {"gray1": (1, 0), "gray8": (8, 0), "gray16": (16, 0), "rgb": (8, 2),
                     "rgba": (8, 6), "palette": (8, 3)}[kind]

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, 0))
    if kind == "palette":
        out += chunk(b"PLTE", bytes([250, 250, 250, 10, 10, 60]))
    return out + chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b"")


def msp2(width, height, ink):
    """MSP version 2: rows of (width + 7) / 8 bytes packed in runs."""
    b = (width + 7) // 8
    rows = []
    for row in ink:
        data = bytearray(b"\xff" * b)
        for x, v in enumerate(row):
            if v:
                data[x // 8] &= ~(0x80 >> (x % 8)) & 0xFF
        packed, i = bytearray(), 0
        while i < b:
            j = i
            while j < b and data[j] == data[i] and j - i < 255:
                j += 1
            if j - i >= 3:
                packed += bytes([0, j - i, data[i]])
                i = j
            else:
                n = min(b - i, 3)
                packed += bytes([n]) + data[i:i + n]
                i += n
        rows.append(bytes(packed))
    words = [0x694C, 0x536E, width, height, 1, 1, 0, 0, 0, 0, 0, 0]
    checksum = 0
    for wd in words:
        checksum ^= wd
    header = struct.pack("<16H", *(words + [checksum, 0, 0, 0]))
    return header + b"".join(struct.pack("<H", len(r)) for r in rows) + b"".join(rows)


def read_png_1bit(path):
    """(width, height, rows of booleans True = black) of a 1-bit grey PNG."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    i, idat, w = 8, b"", 0
    while i < len(data):
        n, tag = struct.unpack(">I4s", data[i:i + 8])
        body = data[i + 8:i + 8 + n]
        if tag == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, colour, interlace) == (1, 0, 0), "not a plain 1-bit grey PNG"
        elif tag == b"IDAT":
            idat += body
        i += 12 + n
    raw = zlib.decompress(idat)
    stride = (w + 7) // 8
    prev, rows = bytearray(stride), []
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 1] if x else 0
            b, c = prev[x], prev[x - 1] if x else 0
            if f == 1:
                line[x] = (line[x] + a) & 0xFF
            elif f == 2:
                line[x] = (line[x] + b) & 0xFF
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append([not line[x // 8] & (0x80 >> (x % 8)) for x in range(w)])
        prev = line
    return w, h, rows


if __name__ == "__main__":
    # printer_pictures.py MSPFILE DIR: the picture in every other format.
    data = open(sys.argv[1], "rb").read()
    width, height = struct.unpack("<HH", data[4:8])
    ink = pixels_of_msp(width, height, data[32:])
    d = sys.argv[2]
    open(f"{d}/pic.p4.pbm", "wb").write(pbm_p4(ink))
    open(f"{d}/pic.p1.pbm", "wb").write(pbm_p1(ink))
    for kind in ("gray1", "gray8", "gray16", "rgb", "rgba", "palette"):
        open(f"{d}/pic.{kind}.png", "wb").write(png(ink, kind))
    open(f"{d}/pic.v2.msp", "wb").write(msp2(width, height, ink))
    # Five more columns: PBM and PNG keep them, on paper-padded row bytes.
    wide = [row + [True, False, True, True, False] for row in ink]
    open(f"{d}/wide.pbm", "wb").write(pbm_p4(wide))
    open(f"{d}/wide.png", "wb").write(png(wide, "gray8"))
    padded = bytearray()
    for row in wide:
        row = row + [False] * 3
        for i in range(0, len(row), 8):
            padded.append(sum(0 if v else (0x80 >> k) for k, v in enumerate(row[i:i + 8])))
    from printer_escp import msp_bytes
    open(f"{d}/wide.msp", "wb").write(msp_bytes(width + 8, height, bytes(padded)))
    open(f"{d}/wide.v2.msp", "wb").write(msp2(width + 5, height, wide))
