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

extern ScreenWindow main_menu_window, data_window, titles_window, key_menu_window,
    edit_titles_window, axes_window, regression_window, files_window;

void set_window_geometry(ScreenWindow& w, int col, int row, int width, int height,
                         const char* text);
void open_window(ScreenWindow& w);
void close_window(ScreenWindow& w);
// Which characters a prompt takes, by the place in the answer where each
// would stand; a refused key beeps, and a refused character of a script's
// answer is dropped with a beep.
using PromptTakes = bool (*)(unsigned char c, int position);
// 1 with an answer in text, 0 when cancelled (text unchanged). Without takes,
// every printable character is taken.
int prompt_input(const char* prompt, char* text, int max_length, PromptTakes takes = nullptr);
int bad_value_message();

// How open_window saves the picture under a window: fg_save, faked by tests
// to report memory running out.
extern SavedBox* (*window_save_box)(const GBox& box);
