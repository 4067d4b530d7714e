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

// Drawing put off until the screen is about to be seen or read, so that a
// run of changes draws once. defer_screen(draw, window) stands for draw
// (which paints the whole screen afresh from the state it is given at the
// time it runs) and, when window is opened over it, that window too; opening
// any other window, closing one that is shown, a read of the screen (a save,
// a wait for a real key) or other drawing on it must first call
// draw_pending_screen. Callers change what draw paints only while window is
// closed. What is seen and saved is then the same as if every request had
// drawn at once.
void defer_screen(void (*draw)(), ScreenWindow* window);
void draw_pending_screen();
// Forgets a draw put off, and the window put off with it (a new screen).
void forget_pending_screen();
// The windows open now, shown or put off (windows that save what lies under
// them only).
int open_window_count();

// How open_window saves the picture under a window: fg_save, faked by tests
// to report memory running out.
extern SavedBox* (*window_save_box)(const GBox& box);
