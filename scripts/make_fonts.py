#!/usr/bin/env python3
"""Regenerates platform/graphics/font_data.cpp, the 8x8, 8x14 and 8x16 code
page 437 fonts of the graphics layer, from Debian's console-setup-linux fonts.

Usage: python3 scripts/make_fonts.py [FONTDIR] > platform/graphics/font_data.cpp
FONTDIR defaults to /usr/share/consolefonts.

Each code page 437 code is looked up by its Unicode character (and a few
look-alikes) in the main font of its height, then in the fallback fonts of
the same height; block elements missing everywhere are built from their
definition, and whatever is still missing, or is drawn wrongly in the 8x8
fonts, comes from the pictures below.
"""
import gzip
import os
import struct
import sys

FONTS = {
    8: ["Uni2-VGA8", "Arabic-VGA8"],
    14: ["Uni2-VGA14", "Arabic-VGA14", "FullCyrAsia-Fixed14"],
    16: ["Uni2-VGA16", "Arabic-VGA16", "CyrKoi-Fixed16", "Ethiopian-Fixed16"],
}

# Code page 437 as glyphs: the control codes show their graphic forms.
LOW = [0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
       0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
       0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
       0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC]


def cp437_unicode(code):
    if code < 0x20:
        return LOW[code]
    if code == 0x7F:
        return 0x2302
    if code < 0x7F:
        return code
    return ord(bytes([code]).decode("cp437"))


# Look-alikes tried after the character itself.
ALTERNATES = {
    0x00: [0x0020],
    0x10: [0x25B6],
    0x11: [0x25C0],
    0xE1: [0x03B2],
    0xE4: [0x2211],
    0xE6: [0x03BC],
    0xEA: [0x2126],
    0xED: [0x03D5, 0x2205],
    0xEE: [0x2208],
    0xFF: [0x0020],
}


def load_psf1(path):
    data = gzip.open(path).read()
    if data[:2] != b"\x36\x04":
        raise SystemExit("%s: not a PSF1 font" % path)
    mode, height = data[2], data[3]
    count = 512 if mode & 1 else 256
    glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
    table = {}
    if mode & 2:
        pos, glyph = 4 + count * height, 0
        while pos + 1 < len(data) and glyph < count:
            (value,) = struct.unpack_from("<H", data, pos)
            pos += 2
            if value == 0xFFFF:
                glyph += 1
            elif value == 0xFFFE:  # combining sequences: not single characters
                while pos + 1 < len(data):
                    (value,) = struct.unpack_from("<H", data, pos)
                    pos += 2
                    if value == 0xFFFF:
                        glyph += 1
                        break
            else:
                table.setdefault(value, glyph)
    return height, glyphs, table


def block_element(code, height, light_shade):
    """The block elements of code page 437, built from their definition."""
    half = height // 2
    if code == 0xB2 and light_shade is not None:  # dark shade: light inverted
        return bytes(0xFF ^ b for b in light_shade)
    if code == 0xDB:
        return bytes([0xFF] * height)
    if code == 0xDC:  # lower half
        return bytes([0x00] * (height - half) + [0xFF] * half)
    if code == 0xDD:  # left half
        return bytes([0xF0] * height)
    if code == 0xDE:  # right half
        return bytes([0x0F] * height)
    if code == 0xDF:  # upper half
        return bytes([0xFF] * half + [0x00] * (height - half))
    return None


# Codes whose glyph in a font shows another character: in the 8x8 fonts the
# Greek letters from 224 on are box pieces, a beta, a sigma...; Arabic-VGA14
# has a copyright sign for the superscript n. A glyph with no pixel set
# (Uni2-VGA14's pilcrow) counts as missing too.
WRONG_8X8 = {224, 226, 227, 228, 229, 231, 232, 233, 234, 235, 237, 238}
WRONG = {
    "Uni2-VGA8": WRONG_8X8,
    "Arabic-VGA8": WRONG_8X8,
    "Arabic-VGA14": {252},
}
BLANK = {0x00, 0x20, 0xFF}

# Our own glyphs, for codes no console font has right: '#' is a set pixel.
DRAWN_8X8 = {
    158: ["####....", "##.##...", "##.##.#.", "####.###",
          "##....#.", "##....#.", "##.....#", "........"],
    169: ["........", "........", "........", "#######.",
          "##......", "##......", "........", "........"],
    224: ["........", "........", ".###.##.", "##.###..",
          "##.#....", "##.###..", ".###.##.", "........"],
    226: ["#######.", ".##...#.", ".##.....", ".##.....",
          ".##.....", ".##.....", "####....", "........"],
    227: ["........", "#######.", ".##.##..", ".##.##..",
          ".##.##..", ".##.##..", ".##..##.", "........"],
    228: ["#######.", "##...##.", ".##.....", "..##....",
          ".##.....", "##...##.", "#######.", "........"],
    229: ["........", "........", ".######.", "##.##...",
          "##.##...", "##.##...", ".###....", "........"],
    231: ["........", ".###.##.", "##.###..", "...##...",
          "...##...", "...##...", "...##...", "........"],
    232: ["######..", "..##....", ".####...", "##..##..",
          "##..##..", ".####...", "..##....", "######.."],
    233: ["..###...", ".##.##..", "##...##.", "#######.",
          "##...##.", ".##.##..", "..###...", "........"],
    234: ["..###...", ".##.##..", "##...##.", "##...##.",
          ".##.##..", ".##.##..", "###.###.", "........"],
    235: ["..####..", ".##.....", "..##....", ".#####..",
          "##..##..", "##..##..", ".####...", "........"],
    236: ["........", "........", ".##.##..", "#..#..#.",
          "#..#..#.", ".##.##..", "........", "........"],
    237: ["......##", ".....##.", ".######.", "##.##.##",
          "##.##.##", ".######.", ".##.....", "##......"],
    238: ["..###...", ".##.....", "##......", "#####...",
          "##......", ".##.....", "..###...", "........"],
    239: [".####...", "##..##..", "##..##..", "##..##..",
          "##..##..", "##..##..", "##..##..", "........"],
    240: ["........", "#######.", "........", "#######.",
          "........", "#######.", "........", "........"],
}


def drawn_glyph(code, height):
    picture = DRAWN_8X8.get(code) if height == 8 else None
    if picture is None:
        return None
    return bytes(int(row.replace("#", "1").replace(".", "0"), 2)
                 for row in picture)


def build_font(fontdir, height):
    fonts = []
    for name in FONTS[height]:
        path = os.path.join(fontdir, name + ".psf.gz")
        h, glyphs, table = load_psf1(path)
        if h != height:
            raise SystemExit("%s: height %d, expected %d" % (path, h, height))
        fonts.append((name, glyphs, table))
    result, origin = [], []
    for code in range(256):
        wanted = [cp437_unicode(code)] + ALTERNATES.get(code, [])
        glyph = None
        for name, glyphs, table in fonts:
            if code in WRONG.get(name, ()):
                continue
            for u in wanted:
                if u in table and (code in BLANK or any(glyphs[table[u]])):
                    glyph, source = glyphs[table[u]], name
                    break
            if glyph is not None:
                break
        if glyph is None:
            light = result[0xB0] if code > 0xB0 else None
            glyph = block_element(code, height, light)
            source = "block element"
        if glyph is None:
            glyph = drawn_glyph(code, height)
            source = "drawn"
        if glyph is None:
            raise SystemExit("no glyph for code %d at height %d" % (code, height))
        result.append(glyph)
        origin.append(source)
    return result, origin


def main():
    fontdir = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/consolefonts"
    out = sys.stdout
    out.write("// Code page 437 fonts 8x8, 8x14 and 8x16: one byte a row, top row first,\n")
    out.write("// bit 7 the leftmost pixel. Generated by scripts/make_fonts.py from the\n")
    out.write("// console fonts of Debian's console-setup-linux; do not edit.\n")
    out.write('#include "platform/graphics/font_data.h"\n\n')
    for height in (8, 14, 16):
        glyphs, origin = build_font(fontdir, height)
        out.write("const unsigned char font_8x%d[256 * %d] = {\n" % (height, height))
        for code, glyph in enumerate(glyphs):
            row = ", ".join("0x%02X" % b for b in glyph)
            note = "" if origin[code] == FONTS[height][0] else "  " + origin[code]
            out.write("    %s,  // %3d%s\n" % (row, code, note))
        out.write("};\n\n")


if __name__ == "__main__":
    main()
