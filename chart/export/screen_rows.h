// The graphics screen read row by row as 1-bit pixels: 1 where a pixel has
// the background colour (paper), 0 elsewhere (ink), leftmost pixel in 0x80.
#pragma once

#include <cstddef>
#include <cstdint>

// Width and height of the screen in pixels, from display_box.
int screen_width();
int screen_height();

// Fills row_bytes bytes from screen row y (y = 0 is the bottom row), each
// pixel as read_dot gives it; bits beyond the screen's width are left 0.
void read_screen_row(int y, uint8_t* row, size_t row_bytes);
