// Shaded boxes (bars and key swatches, with their 3d depth) and dashed lines.
#include "chart/render/shades.h"

#include <algorithm>

#include "chart/document/document.h"
#include "chart/screen/geometry.h"

const uint8_t shade_patterns[8][8] = {
    {0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99},
    {0x33, 0x66, 0x00, 0x00, 0x33, 0x66, 0x00, 0x00},
    {0x99, 0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33},
    {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33},
    {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0},
    {0x33, 0x33, 0xFF, 0xFF, 0x33, 0x33, 0xFF, 0xFF},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
};

bool pattern_bit(int k, int x, int y)
{
    return (shade_patterns[k][x & 7] & (0x80 >> (y & 7))) != 0;
}

int shade_line_type(int shade)
{
    return shade < 3 ? 0 : (shade - 3) % 8 + 1;
}

int shade_pattern(int shade)
{
    return (shade - 3) % 8;
}

namespace {
int cell_width() { return char_box.x2 - char_box.x1 + 1; }
int cell_height() { return char_box.y2 - char_box.y1 + 1; }

void line(int x1, int y1, int x2, int y2)
{
    const GBox l{static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                 static_cast<int16_t>(y2)};
    draw_line_clipped(colour_table[7], MODE_REPLACE, -1, 0, l, clip_box);
}

void outline(const GBox& box)
{
    draw_box_outline(colour_table[7], MODE_REPLACE, -1, 0, box, plot_box);
}

}  // namespace

void fill_shaded_box(GBox& box, int shade)
{
    box.x1 = std::max(box.x1, plot_box.x1);
    box.x2 = std::min(box.x2, plot_box.x2);
    box.y1 = std::max(box.y1, plot_box.y1);
    box.y2 = std::min(box.y2, plot_box.y2);
    if (box.x1 > box.x2 || box.y1 > box.y2) return;

    const int d = cell_width();
    const int e = cell_height() / 2;
    const int x1 = box.x1, y1 = box.y1, x2 = box.x2, y2 = box.y2;
    const int fg = colour_table[7], bg = colour_table[0];
    if (doc.threed) {
        line(x1, y2, x1 + d, y2 + e);
        line(x2, y2, x2 + d, y2 + e);
        line(x2, y1, x2 + d, y1 + e);
        line(x1 + d, y2 + e, x2 + d, y2 + e);
        line(x2 + d, y1 + e, x2 + d, y2 + e);
    }
    // What lay under the box is erased, then the face drawn: each pixel is
    // written once. The outline covers the box's edge whatever lay there, and
    // the depth lines touch the box only on its edge, so only the inside is
    // cleared, row by row together with its pattern.
    const GBox inside{static_cast<int16_t>(x1 + 1), static_cast<int16_t>(y1 + 1), static_cast<int16_t>(x2 - 1),
                      static_cast<int16_t>(y2 - 1)};
    if (shade == 2) {
        fill_box(fg, MODE_REPLACE, -1, box);
    } else {
        if (shade >= 3)
            fill_pattern_box(fg, bg, MODE_REPLACE, -1, shade_patterns[shade_pattern(shade)], inside);
        else
            fill_box(bg, MODE_REPLACE, -1, inside);
        outline(box);
    }
    // The side face is bounded by the front right edge, the two edges going
    // back from it and the back right edge. The seed must lie above the lower
    // edge going back, whose row at column x2 + 1 is at most y1 + ceil(e / d);
    // for a lower bar the seed would fall outside the face and flood around it.
    if (doc.threed && x2 + d <= clip_box.x2 && y2 + e <= clip_box.y2 && d >= 2 &&
        y2 - 1 > y1 + (e + d - 1) / d)
        flood_fill(x2 + 1, y2 - 1, colour_table[7], colour_table[7]);
}

void draw_shaded_line(GBox& line, int shade)
{
    draw_line_clipped(colour_table[7], MODE_REPLACE, -1, shade_line_type(shade), line, clip_box);
}

void draw_shaded_joined_lines(const GJoinPoint* points, int n)
{
    draw_joined_lines(colour_table[7], MODE_REPLACE, -1, points, n, clip_box);
}
