// Framed text windows over the graphics screen, placed in character cells,
// that save the picture under them and give it back when they close.
#pragma once

#include <cstdint>

#include "platform/graphics/graphics.h"

struct ScreenWindow {
    int16_t col, row, width, height;   // character cells; row 0 is the bottom line
    int16_t save_under;
    int16_t is_open;
    const char* text;                  // lines separated by '\n'
    GBox box;
    SavedBox* saved;
};

void set_window_geometry(ScreenWindow& w, int col, int row, int width, int height,
                         const char* text);
void open_window(ScreenWindow& w);
void close_window(ScreenWindow& w);

// How open_window saves the picture under a window: fg_save, faked by tests
// to report memory running out.
extern SavedBox* (*window_save_box)(const GBox& box);
