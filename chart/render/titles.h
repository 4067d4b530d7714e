// The chart's own texts (axis titles, graph title, floating titles) and the
// one way any text is written on the chart: turned by quarter turns.
#pragma once

#include <cstdint>

#include "platform/graphics/graphics.h"

// Quarter turns counter-clockwise, 0 to 3, for a rotation in degrees.
// Negative rotations turn clockwise: -90 is three quarter turns.
int quarter_turns(int rotation);
// The box of n characters written from (x, y) with q quarter turns, both
// corners included; (x, y) is the start of the first character's base line.
struct TextBox {
    int x1, y1, x2, y2;
};
TextBox rotated_text_box(int x, int y, int q, int n);

// Clears the text's box (cut to the screen) and writes the text on it. A
// missing or empty text, or one wholly off the screen, draws nothing.
void draw_rotated_text(int x, int y, int rotation, const char* text);
// x from 0 to 1 across the plot area, y from 0 to 0.6 up it.
void draw_title_at(float x, float y, int rotation, const char* text);
// The fixed titles that are switched on, then the floating titles.
void draw_titles();
