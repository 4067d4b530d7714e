// Point markers of scatter charts and their key swatches: plus, cross,
// square, diamond, two triangles, ellipse and star, each from a few strokes.
#include "chart/render/markers.h"

#include <cstdint>

#include "chart/screen/geometry.h"
#include "platform/graphics/graphics.h"

namespace {
// Narrows the ends to the 16-bit fields of GBox and cuts the line at clip_box, so a shape near the
// edge loses only the part outside.
void stroke(int x1, int y1, int x2, int y2)
{
    const GBox l{static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                 static_cast<int16_t>(y2)};
    draw_line_clipped(colour_table[7], MODE_REPLACE, -1, 0, l, clip_box);
}

// All sizes come from the character cell by integer division. A cell of 8 x 16 gives a = 2, b = q
// = 4, w = 4 and h = 8, so the plus spans x - 2 to x + 2 and y - 4 to y + 4. The diamond and
// triangles use q on both axes and are therefore as wide as they are high.
void draw_shape(int x, int y, int c)
{
    const int cw = char_box.x2 - char_box.x1 + 1;
    const int ch = char_box.y2 - char_box.y1 + 1;
    const int a = cw / 4, b = ch / 4, q = ch / 4;
    const int w = cw / 2, h = ch / 2;
    switch (c) {
    case 0:  // plus
        stroke(x - a, y, x - a + w, y);
        stroke(x, y - b, x, y - b + h);
        break;
    case 1:  // cross
        stroke(x - a, y - b, x - a + w, y - b + h);
        stroke(x - a, y - b + h, x - a + w, y - b);
        break;
    case 2:  // square
        stroke(x - a, y - b, x - a + w, y - b);
        stroke(x - a, y - b, x - a, y - b + h);
        stroke(x - a, y + h - b, x - a + w, y + h - b);
        stroke(x + a, y - b, x + a, y - b + h);
        break;
    case 3:  // diamond
        stroke(x, y - q, x - q, y);
        stroke(x, y + q, x - q, y);
        stroke(x, y + q, x + q, y);
        stroke(x, y - q, x + q, y);
        break;
    case 4:  // triangle, point down
        stroke(x, y - q, x - q, y + q);
        stroke(x, y - q, x + q, y + q);
        stroke(x - q, y + q, x + q, y + q);
        break;
    case 5:  // triangle, point up
        stroke(x, y + q, x - q, y - q);
        stroke(x, y + q, x + q, y - q);
        stroke(x - q, y - q, x + q, y - q);
        break;
    case 6:  // ellipse
        draw_arc(colour_table[7], MODE_REPLACE, -1, x, y, w, ch / 4, 0, 3600, clip_box);
        break;
    case 7:  // star: both triangles
        // The recursion ends after one level, since shapes 4 and 5 only draw strokes.
        draw_shape(x, y, 4);
        draw_shape(x, y, 5);
        break;
    default:
        break;
    }
}
}  // namespace

void draw_marker(int x, int y, int type)
{
    // Only the centre is tested here; a marker centred on the edge is still drawn, and its strokes
    // are clipped.
    if (x < clip_box.x1 || x > clip_box.x2 || y < clip_box.y1 || y > clip_box.y2) return;
    if (type == 1) {
        for (int dx = 0; dx <= 1; ++dx)
            for (int dy = 0; dy <= 1; ++dy) draw_dot(colour_table[7], MODE_REPLACE, -1, x + dx, y + dy);
        return;
    }
    // Without this, type 2 would give -1 below and draw nothing; it shares the plus with type 3.
    if (type == 2) type = 3;
    // Shapes repeat every eight types, so 3 and 11 both give 0. The remainder keeps the sign of
    // the dividend: type 0 gives -3 and is dropped by the next line.
    const int c = (type - 3) % 8;
    if (c < 0) return;
    draw_shape(x, y, c);
}
