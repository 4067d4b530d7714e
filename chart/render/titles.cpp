// Titles placed in plot-area units, and rotated text on a cleared patch.
#include "chart/render/titles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/document/document.h"
#include "chart/render/series.h"
#include "chart/screen/geometry.h"

// Turns titles given in plot units into pixels and writes them on a cleared patch. draw_titles
// picks the texts, draw_title_at scales their positions by plot_box, and draw_rotated_text works
// out the box, clears it and draws the string. Plot_box, char_box and display_box must therefore
// be set before any title is drawn. Rotations are cut to whole quarter turns, so 45 gives 0 and
// -90 gives 3.
int quarter_turns(int rotation)
{
    const int q = (rotation / 90) % 4;
    return q < 0 ? q + 4 : q;
}

TextBox rotated_text_box(int x, int y, int q, int n)
{
    const int cw = char_box.x2 - char_box.x1 + 1;
    const int ch = char_box.y2 - char_box.y1 + 1;
    const int len = n * cw;
    // The start point stays a corner of the box in each case; the turn decides which one.
    switch (q) {
    case 1: return {x - ch, y, x, y + len};
    case 2: return {x - len, y - ch, x, y};
    case 3: return {x, y - len, x + ch, y};
    default: return {x, y, x + len, y + ch};
    }
}

void draw_rotated_text(int x, int y, int rotation, const char* text)
{
    if (!text || !*text) return;
    const int q = quarter_turns(rotation);
    // The cap keeps n times the cell width small in the box arithmetic; draw_string still gets the
    // full text.
    const auto n = static_cast<int>(std::min<size_t>(std::strlen(text), 4096));
    const TextBox b = rotated_text_box(x, y, q, n);
    // Must come before the cut below, which would turn a box wholly off the screen into one with
    // crossed edges.
    if (b.x2 < display_box.x1 || b.x1 > display_box.x2 || b.y2 < display_box.y1 || b.y1 > display_box.y2)
        return;
    const GBox patch{static_cast<int16_t>(std::max(b.x1, static_cast<int>(display_box.x1))),
                     static_cast<int16_t>(std::max(b.y1, static_cast<int>(display_box.y1))),
                     static_cast<int16_t>(std::min(b.x2, static_cast<int>(display_box.x2))),
                     static_cast<int16_t>(std::min(b.y2, static_cast<int>(display_box.y2)))};
    // Cleared before the string is drawn, or the patch would wipe out the glyphs.
    fill_box(colour_table[0], MODE_REPLACE, -1, patch);
    draw_string(colour_table[7], MODE_REPLACE, -1, q, x, y, text, display_box);
}

namespace {
// Truncation toward zero into the 16-bit pixel range.
int to_pixel(double v)
{
    // Written as a negated comparison so that NaN also lands here instead of reaching the cast,
    // which is undefined for it.
    if (!(v > -32768.0)) return -32768;
    if (v > 32767.0) return 32767;
    return static_cast<int>(v);
}
}  // namespace

void draw_title_at(float x, float y, int rotation, const char* text)
{
    const double w = plot_box.x2 - plot_box.x1 + 1;
    const double h = plot_box.y2 - plot_box.y1 + 1;
    const int px = to_pixel(static_cast<double>(x) * w + plot_box.x1);
    // Dividing by 0.6 makes y = 0.6 span the full height; values outside the range are allowed, so
    // -0.1 with h = 320 and y1 = 60 gives row 6, below the plot.
    const int py = to_pixel(static_cast<double>(y) * h / 0.6 + plot_box.y1);
    draw_rotated_text(px, py, rotation, text);
}

void draw_titles()
{
    if (doc.mainxtitle) draw_title_at(0.1f, -0.1f, 0, referenced_text(x_axis_title));
    if (doc.ytitle) draw_title_at(-0.07f, 0.1f, 90, referenced_text(y_axis_title));
    if (doc.maintitle) {
        draw_title_at(0.1f, 0.65f, 0, doc.title[0]);
        draw_title_at(0.1f, 0.61f, 0, doc.title[1]);
    }
    if (doc.floattitles && doc.float_titles)
        for (int i = 0; i < doc.nfloat_titles; ++i) {
            const FloatTitle& t = doc.float_titles[i];
            // The text field holds 82 bytes; a text without its terminator
            // is read up to the end of the field only.
            char text[sizeof t.text + 1];
            std::memcpy(text, t.text, sizeof t.text);
            text[sizeof t.text] = '\0';
            draw_title_at(t.x, t.y, t.rotation, text);
        }
}
