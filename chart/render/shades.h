// Shades: one small number chooses a bar's fill pattern and a line's dash
// style. Screen pixels throughout.
#pragma once

#include <cstdint>

#include "platform/graphics/graphics.h"

// Eight 8x8 fill patterns, anchored to the screen: byte x mod 8, bit
// 0x80 >> (y mod 8).
extern const uint8_t shade_patterns[8][8];

// Whether pattern k sets the screen pixel (x, y).
bool pattern_bit(int k, int x, int y);
// The line type of a shade: solid below 3, else 1 to 8 repeating.
int shade_line_type(int shade);
// The pattern of a shade (3 and up; repeats every 8).
int shade_pattern(int shade);

// Clamps box to plot_box (written back), clears it, draws the depth lines in
// 3d, the face by shade and its outline, and in 3d fills the right side face.
// A box that the clamp leaves empty (wholly outside plot_box) draws nothing.
void fill_shaded_box(GBox& box, int shade);
// The line dashed by shade, clipped to clip_box.
void draw_shaded_line(GBox& line, int shade);
// The lines joining each of the n points to the next, each dashed by the line
// type its first point holds, clipped to clip_box.
void draw_shaded_joined_lines(const GJoinPoint* points, int n);
