// Axes, ticks and scale labels, and drawing in data units.
#pragma once

#include <cstdint>

// Replaces a data point by its screen position (not yet truncated).
void data_to_screen(float& x, float& y);
// Truncation toward zero into the 16-bit pixel range; NaN gives -32768.
int to_screen_pixel(float v);
// A line between two data points, dashed by style (below 3: solid), clipped
// to clip_box. A line with an end that is not a finite number is not drawn.
void draw_data_line(float x1, float y1, float x2, float y2, int style);
// The screen pixel of a data point, as draw_data_line takes its ends; false
// (and nothing stored) when the point is not a finite number on the screen.
bool data_to_pixel(float x, float y, int16_t& px, int16_t& py);
// Text at a data point, turned by rotation degrees.
void draw_data_text(float x, float y, int rotation, const char* text);

// The number of decimals scale labels show for an increment.
int label_decimals(double increment);
// Where the x axis crosses y (y0) and the y axis crosses x (x0): 0 when 0
// lies inside the range, else the low end.
float axis_crossing(float lo, float hi);
// The most ticks or labels drawn along one axis; also what a zero or negative
// increment, an empty range or a step too small to advance gives: none.
constexpr int MAX_TICKS = 4096;
// The tick positions from ceil(lo / inc) * inc up to hi; returns how many
// were stored in out (at most MAX_TICKS).
int tick_positions(float lo, float hi, float inc, float* out);

void draw_axes();
