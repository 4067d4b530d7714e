// Direct text-screen access for the pop-up: PC text cells read from the
// screen model and written onto the outer terminal. Cells the pop-up writes
// stay readable until the inner program changes the screen.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/terminal/cell_draw.h"
#include "platform/terminal/screen_model.h"

struct TextScreen {
    ScreenModel* model = nullptr;
    // Sends drawn bytes to the outer terminal; tests catch them instead.
    std::function<void(std::string_view)> send;
    std::vector<uint16_t> overlay; // cells written by the pop-up, by row * cols + col
    std::vector<bool> overlaid;
    int rows = 0, cols = 0;
    uint64_t model_changes = 0;
    int place_row = 0, place_col = 0;
    int saved_rows = 0, saved_cols = 0; // the size when a rectangle was saved
    CellWriter writer;
};

extern TextScreen text_screen;

// Connects the display to a model and the outer terminal.
void display_attach(ScreenModel* model, std::function<void(std::string_view)> send);

void display_open();
// Cells are addressed as in text memory: a column before 0 is a cell of the
// row above. Cells outside the screen read as a blank in attribute 0x07.
uint16_t display_read_cell(int row, int col);
// How the row begins: a line of its own, text run on from the row above,
// or not known (the screen changed size since).
RowStart display_row_start(int row);
void display_move(int row, int col);
void display_puts(const char* text);
void display_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void display_fill_rect(uint16_t cell, int top, int left, int bottom, int right);
void display_box(int style, uint8_t attribute, int top, int left, int bottom, int right);
void display_save_rect(uint16_t* area, int top, int left, int bottom, int right);
// When the screen's size changed since the save, the saved cells belong to
// a layout that is gone: the whole screen is drawn from the model instead.
void display_restore_rect(const uint16_t* area, int top, int left, int bottom, int right);
// Sends everything drawn so far to the outer terminal.
void display_flush();
