// Characters and strings in the mode's font, in four quarter-turn rotations.
//
// The cell is a w x h square of pixels with its lower-left corner at (x, y);
// rotation turns the squares about that corner, counter-clockwise. Glyph
// pixel (u, v), u from the left and v from the bottom of the upright cell,
// lands on screen pixel:
//   rotation 0: (x + u,     y + v)        cell x .. x+w-1, y .. y+h-1
//   rotation 1: (x - 1 - v, y + u)        cell x-h .. x-1, y .. y+w-1
//   rotation 2: (x - 1 - u, y - 1 - v)    cell x-w .. x-1, y-h .. y-1
//   rotation 3: (x + v,     y - 1 - u)    cell x .. x+h-1, y-w .. y-1
//
// An upright cell whose whole width is inside the clip box, most text, is set
// a glyph row at a time: the row's eight bits become eight bytes of mask that
// blend the colour into the eight pixels at once.
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/graphics/column_memo.h"
#include "platform/graphics/drawn_text.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/raster.h"

namespace {

// For each glyph row, the bytes 0xFF where it has a pixel, leftmost first.
constexpr std::array<std::array<uint8_t, 8>, 256> row_masks = [] {
    std::array<std::array<uint8_t, 8>, 256> masks{};
    for (int bits = 0; bits < 256; ++bits)
        for (int j = 0; j < 8; ++j)
            masks[bits][j] = (bits & (0x80 >> j)) ? 0xFF : 0x00;
    return masks;
}();

void draw_upright_rows(const unsigned char* glyph, int h, int x, int y, const ClipRect& r, uint8_t colour,
                       bool xor_mode)
{
    const uint64_t colours = colour * 0x0101010101010101ull;
    for (int sy = r.y1; sy <= r.y2; ++sy) {
        const unsigned char bits = glyph[h - 1 - (sy - y)];
        if (bits == 0)
            continue;
        uint64_t mask, old;
        std::memcpy(&mask, row_masks[bits].data(), sizeof mask);
        uint8_t* p = pixel_address(x, sy);
        std::memcpy(&old, p, sizeof old);
        const uint64_t now = xor_mode ? old ^ (colours & mask) : (old & ~mask) | (colours & mask);
        std::memcpy(p, &now, sizeof now);
    }
}

}  // namespace

void draw_char(int colour, int mode, int, int rotation, int x, int y,
               unsigned char character, const GBox& clip)
{
    if (!framebuffer.font)
        return;
    const int w = glyph_width, h = framebuffer.cell_height;
    const int turn = rotation & 3;
    const GlyphCell drawn = glyph_cell_at(x, y, turn);
    const ClipRect cell{drawn.x1, drawn.y1, drawn.x2, drawn.y2};
    ClipRect r = intersect(cell, screen_clip(clip));
    if (r.empty())
        return;
    const unsigned char* glyph = framebuffer.font + character * h;
    const uint8_t c = device_colour(colour);
    const bool xor_mode = is_xor(mode);
    columns_may_change(r.x1, r.x2, r.y1, r.y2, c, xor_mode);
    // A whole cell is a character a monitor may show as text.
    if (drawn_text_noting() && r.x1 == cell.x1 && r.y1 == cell.y1 && r.x2 == cell.x2 && r.y2 == cell.y2)
        drawn_text_add({static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint8_t>(turn), character, c});
    if (turn == 0 && r.x1 == x && r.x2 == x + w - 1) {
        draw_upright_rows(glyph, h, x, y, r, c, xor_mode);
        return;
    }
    // (u, v) at the clipped cell's first pixel, and its steps along x and y.
    struct Steps {
        int u_x, v_x, u_y, v_y;
    };
    static const Steps steps[4] = {{1, 0, 0, 1}, {0, -1, 1, 0}, {-1, 0, 0, -1}, {0, 1, -1, 0}};
    const Steps& d = steps[turn];
    int u0, v0;
    switch (turn) {
    case 0: u0 = r.x1 - x; v0 = r.y1 - y; break;
    case 1: u0 = r.y1 - y; v0 = x - 1 - r.x1; break;
    case 2: u0 = x - 1 - r.x1; v0 = y - 1 - r.y1; break;
    default: u0 = y - 1 - r.y1; v0 = r.x1 - x; break;
    }
    for (int sy = r.y1; sy <= r.y2; ++sy, u0 += d.u_y, v0 += d.v_y) {
        uint8_t* p = pixel_address(r.x1, sy);
        int u = u0, v = v0;
        for (int sx = r.x1; sx <= r.x2; ++sx, ++p, u += d.u_x, v += d.v_x)
            if (glyph[h - 1 - v] & (0x80 >> u))
                put_pixel(p, c, xor_mode);
    }
}

void draw_string(int colour, int mode, int mask, int rotation, int x, int y,
                 const char* text, const GBox& clip)
{
    if (!text)
        return;
    static const int step_x[4] = {1, 0, -1, 0};
    static const int step_y[4] = {0, 1, 0, -1};
    const int turn = rotation & 3;
    long cx = x, cy = y;
    for (const char* s = text; *s; ++s) {
        // Past the 16-bit plane no cell can reach the screen any more.
        if (cx < -65536 || cx > 65536 || cy < -65536 || cy > 65536)
            break;
        draw_char(colour, mode, mask, turn, static_cast<int>(cx), static_cast<int>(cy),
                  static_cast<unsigned char>(*s), clip);
        cx += step_x[turn] * glyph_width;
        cy += step_y[turn] * glyph_width;
    }
}
