// Drawing cells onto the outer terminal: PC text cells (code page 437 and
// attribute byte) and exact copies of model cells, inside one burst that
// saves and restores the outer terminal's cursor and attributes.
#pragma once
#include <cstdint>
#include <string>

#include "platform/terminal/screen_model.h"

struct CellWriter {
    std::string out;
    int row = -1, col = -1; // where the outer cursor stands after the last cell
    bool open = false;
    std::string sgr; // the attributes last set in this burst
};

// Starts a burst: cursor and attributes saved, cursor hidden, absolute
// addressing and the default character set for the cells that follow.
void writer_begin(CellWriter &writer);
// Ends a burst: cursor, attributes and cursor visibility put back.
void writer_end(CellWriter &writer, bool cursor_visible);

void writer_pc_cell(CellWriter &writer, int row, int col, uint16_t cell);
// Draws the model's cell as the inner program left it (colours, attributes,
// wide and combining characters).
void writer_model_cell(CellWriter &writer, const ScreenModel &model, int row, int col);

// The SGR sequence for a PC attribute byte (0x07 is the terminal's default colours).
std::string pc_attribute_sgr(uint8_t attribute);
