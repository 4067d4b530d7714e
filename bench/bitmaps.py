"""Pictures for the printer benchmarks: chart-like bitmaps, written as MSP
(1 = white) and as PBM (1 = black) with the same pixels."""
import random
import struct


def chart(w, h, seed):
    """A chart-like picture, w / 8 bytes a row: white paper, random strokes
    of ink, some noise."""
    rnd = random.Random(seed)
    b = w // 8
    rows = bytearray(b"\xff" * (b * h))
    for _ in range(3000 * (w * h) // (4096 * 4096) + 200):
        y, x, n = rnd.randrange(h), rnd.randrange(b), rnd.randrange(1, 64)
        rows[y * b + x:y * b + min(b, x + n)] = bytes(min(b, x + n) - x)
    noise = rnd.randbytes(len(rows) // 7 + 1)
    rows[::7] = noise[:len(rows[::7])]
    return bytes(rows)


def write_msp(path, w, h, rows):
    words = [0x6144, 0x4D6E, w, h, 1, 1, 0, 0, 0, 0, 0, 0]
    checksum = 0
    for word in words:
        checksum ^= word
    with open(path, "wb") as f:
        f.write(struct.pack("<16H", *(words + [checksum, 0, 0, 0])) + rows)
    return path


def write_pbm(path, w, h, rows):
    with open(path, "wb") as f:
        f.write(b"P4\n%d %d\n" % (w, h) + bytes(b ^ 0xFF for b in rows))
    return path
