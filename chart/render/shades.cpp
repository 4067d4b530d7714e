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

// Every row of every pattern repeats every 8 columns, and each such row is
// one of the dash patterns of lines (solid, 0xCCCC, 0xAAAA, 0x8888) at some
// phase: so one patterned line per row sets exactly the pixels that testing
// the pattern dot by dot would. RowDash gives the line type and the phase s
// (pixel x is set when dash bit 15 - ((x + s) mod 16) is); type -1 means the
// row is empty, -2 that no dash fits (then dots are set one by one).
struct RowDash {
    int type, phase;
};

constexpr uint16_t line_dashes[10] = {0xFFFF, 0xFFC0, 0x8888, 0xE4E4, 0xF0F0, 0xFF24, 0xCCCC, 0xAAAA, 0x8080, 0x8000};

RowDash find_row_dash(int k, int row)
{
    bool any = false;
    for (int x = 0; x < 8; ++x) any = any || pattern_bit(k, x, row);
    if (!any) return {-1, 0};
    for (int type = 0; type < 10; ++type)
        for (int s = 0; s < 16; ++s) {
            bool fits = true;
            for (int x = 0; x < 16 && fits; ++x)
                fits = (((line_dashes[type] >> (15 - (x + s) % 16)) & 1) != 0) == pattern_bit(k, x, row);
            if (fits) return {type, s};
        }
    return {-2, 0};
}

struct RowDashes {
    RowDash rows[8][8];
    RowDashes()
    {
        for (int k = 0; k < 8; ++k)
            for (int r = 0; r < 8; ++r) rows[k][r] = find_row_dash(k, r);
    }
};

// The inside of the box (its outline excluded) in pattern k.
void fill_pattern(const GBox& box, int k)
{
    static const RowDashes dashes;
    const int fg = colour_table[7];
    const int x_lo = box.x1 + 1, x_hi = box.x2 - 1;
    if (x_lo > x_hi) return;
    for (int y = box.y1 + 1; y <= box.y2 - 1; ++y) {
        const RowDash d = dashes.rows[k][y & 7];
        if (d.type == -1) continue;
        if (d.type == -2) {
            for (int x = x_lo; x <= x_hi; ++x)
                if (pattern_bit(k, x, y)) draw_dot(fg, MODE_REPLACE, -1, x, y);
            continue;
        }
        // Start the dash at or before x_lo so that its phase lines up, and
        // cut it to the inside of the box.
        const int start = x_lo - (((x_lo + d.phase) % 16) + 16) % 16;
        const GBox line{static_cast<int16_t>(start), static_cast<int16_t>(y), static_cast<int16_t>(x_hi),
                        static_cast<int16_t>(y)};
        const GBox inside{static_cast<int16_t>(x_lo), static_cast<int16_t>(y), static_cast<int16_t>(x_hi),
                          static_cast<int16_t>(y)};
        draw_line_clipped(fg, MODE_REPLACE, -1, d.type, line, inside);
    }
}
}  // namespace

void fill_shaded_box(GBox& box, int shade)
{
    box.x1 = std::max(box.x1, plot_box.x1);
    box.x2 = std::min(box.x2, plot_box.x2);
    box.y1 = std::max(box.y1, plot_box.y1);
    box.y2 = std::min(box.y2, plot_box.y2);
    if (box.x1 > box.x2 || box.y1 > box.y2) return;

    // A box at most two pixels across or high is all outline: clearing it
    // first would change no pixel.
    if (box.x2 - box.x1 > 1 && box.y2 - box.y1 > 1) fill_box(colour_table[0], MODE_REPLACE, -1, box);
    const int d = cell_width();
    const int e = cell_height() / 2;
    const int x1 = box.x1, y1 = box.y1, x2 = box.x2, y2 = box.y2;
    if (doc.threed) {
        line(x1, y2, x1 + d, y2 + e);
        line(x2, y2, x2 + d, y2 + e);
        line(x2, y1, x2 + d, y1 + e);
        line(x1 + d, y2 + e, x2 + d, y2 + e);
        line(x2 + d, y1 + e, x2 + d, y2 + e);
    }
    if (shade == 2) {
        outline(box);
        fill_box(colour_table[7], MODE_REPLACE, -1, box);
    } else {
        if (shade >= 3) fill_pattern(box, shade_pattern(shade));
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
