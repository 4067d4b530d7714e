// The cell screen's cells as bytes: the changes for a terminal, or lines of plain text.
#include <cstdio>

#include "platform/dos/cp437.h"
#include "platform/monitor/cell_picture.h"

// Turns cells, stored row by row, into bytes in two separate ways. cell_update appends escape
// sequences for the cells that differ from shown and then copies the new cells there, so shown has
// to stay in step with what the terminal displays between calls. cell_text writes characters
// alone, without colour or inverse.
void cell_update(const std::vector<Cell>& cells, const CellLayout& layout, std::vector<Cell>& shown,
                 std::string& out)
{
    // A different size, as with an empty shown, forces a full redraw.
    const bool all = shown.size() != cells.size();
    // No cell matches these starting values, so the first one written sets position and
    // attributes.
    int at_row = -1, at_col = -1, colour = -2;
    bool inverse = false;
    for (int y = 0; y < layout.rows; ++y)
        for (int x = 0; x < layout.cols; ++x) {
            const size_t i = static_cast<size_t>(y) * layout.cols + x;
            const Cell& cell = cells[i];
            if (!all && cell == shown[i])
                continue;
            char code[48];
            if (y != at_row || x != at_col) {
                std::snprintf(code, sizeof code, "\033[%d;%dH", layout.row + y + 1, layout.col + x + 1);
                out += code;
            }
            if (cell.colour != colour || cell.inverse != inverse) {
                out += "\033[0";
                if (cell.colour >= 0) {
                    // Colour 4 gives 34, and colour 12 gives 94.
                    std::snprintf(code, sizeof code, ";%d", cell.colour < 8 ? 30 + cell.colour : 90 + cell.colour - 8);
                    out += code;
                }
                out += cell.inverse ? ";7m" : "m";
                colour = cell.colour;
                inverse = cell.inverse;
            }
            // Control codes would act on the terminal instead of filling a cell.
            const char32_t ch = cell.ch < 0x20 || (cell.ch >= 0x7F && cell.ch < 0xA0) ? U'?' : cell.ch;
            append_utf8(out, ch);
            at_row = y;
            at_col = x + 1 < layout.cols ? x + 1 : -1;  // the last column keeps the cursor
        }
    if (colour >= 0 || inverse)
        out += "\033[0m";
    shown = cells;
}

std::string cell_text(const std::vector<Cell>& cells, const CellLayout& layout, bool raw_line_ends)
{
    std::string out;
    for (int y = 0; y < layout.rows; ++y) {
        std::string line;
        for (int x = 0; x < layout.cols; ++x) {
            const char32_t ch = cells[static_cast<size_t>(y) * layout.cols + x].ch;
            line += ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : ch == 0 ? ' ' : '?';
        }
        // On a blank line the search gives npos, and npos + 1 is 0, so everything is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += raw_line_ends ? "\r\n" : "\n";
    }
    return out;
}
