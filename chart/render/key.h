// The chart key: its text, placement and swatches.
#pragma once

#include <cstdint>

#include "chart/screen/window.h"

extern ScreenWindow key_window;
extern int16_t key_col, key_row;   // character cells; kept between builds
extern char* key_text;             // lines separated by '\n'
extern int16_t key_count;          // entries; 0 shows "No key "

// Composes the key's text, counts its entries, sizes and places its window
// by keypos (other values leave it where it was).
void build_key();
// Opens the key window with a swatch before each entry; nothing when the key
// is off.
void draw_key();
// The swatch of one entry by chart kind: a shaded box, a marker (and in XY
// with a regression or mean line on, a line too), or a dashed line.
void draw_key_swatch(int x, int y, int shade);
