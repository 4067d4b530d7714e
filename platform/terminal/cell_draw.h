// Drawing cells onto the outer terminal: PC text cells (code page 437 and
// attribute byte) and exact copies of model cells, inside one burst after
// which the cursor, attributes and modes are put back as the screen model
// has them (never through the terminal's one cursor save slot, which the
// inner program may be using).
#pragma once
#include <cstdint>
#include <string>

#include "platform/terminal/screen_model.h"

struct CellWriter {
    std::string out;
    int row = -1, col = -1; // where the outer cursor stands after the last cell
    bool open = false;
    std::string sgr; // the attributes last set in this burst
    bool utf8 = true; // the outer terminal takes UTF-8; else ASCII stands in
};


// Starts a burst: cursor hidden, insert and origin mode off, the default
// character set for the cells that follow.
void writer_begin(CellWriter& writer);
// Ends a burst: the cursor where the model has it (past the right edge
// too), the inner program's pen, modes, character set and cursor visibility.
void writer_end(CellWriter& writer, const ScreenModel& model);

void writer_pc_cell(CellWriter& writer, int row, int col, uint16_t cell);
// Draws the model's cell as the inner program left it (colours, attributes,
// wide and combining characters).
void writer_model_cell(CellWriter& writer, const ScreenModel& model, int row, int col);

// The SGR sequence of the inner program's current pen.
std::string model_pen_sgr(const ScreenModel& model);

// The SGR sequence for a PC attribute byte (0x07 is the terminal's default colours).
std::string pc_attribute_sgr(uint8_t attribute);
