// The screen in character cells, for a terminal that shows no pictures: every
// character still on the screen as drawn (drawn_text.h) becomes that
// character at the nearest cell, and the remaining ink becomes symbols around
// the words (braille dots, half blocks or plain ASCII), a fill pattern its own
// colour or fill character. Pure: the cells, nothing written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/drawn_text.h"
#include "platform/graphics/framebuffer.h"

enum class CellSymbols {
    braille,  // 2 x 4 dots a cell
    blocks,   // upper and lower half blocks (fonts without braille: the Linux console)
    ascii,    // - | / \ + and the like, for a terminal with no UTF-8
};

struct CellStyle {
    CellSymbols symbols = CellSymbols::braille;
    bool colours = true;  // fill patterns as colours, else as fill characters
};

struct Cell {
    char32_t ch = ' ';
    int8_t colour = -1;    // one of the 16 ANSI colours, -1 the terminal's own
    bool inverse = false;  // the terminal's colours swapped (a cursor on a letter)
    bool operator==(const Cell&) const = default;
};

// Where the screen goes in the terminal, in whole cells from the top left:
// all its rows (the chart's space shrinks first when they are few), and as
// many columns as a 4:3 picture of those rows takes, at least one a
// character of the screen's font, at most the terminal's.
struct CellLayout {
    int col = 0, row = 0, cols = 0, rows = 0;
};
CellLayout cell_layout(int term_cols, int term_rows, const Framebuffer& fb);

// The fill patterns seen so far, in the order first seen: the nth pattern
// keeps the nth colour (and fill character) from frame to frame, so a key's
// swatch and its bars always match.
struct FillPatterns {
    std::vector<uint64_t> tiles;
    int index_of(uint64_t tile);
};

// The cells of the layout, row by row, for the framebuffer and the glyphs on
// it (those gone are ink).
void cell_picture(const Framebuffer& fb, const std::vector<DrawnGlyph>& glyphs, const CellLayout& layout,
                  const CellStyle& style, FillPatterns& fills, std::vector<Cell>& cells);

// Appends the cells that differ from shown (all when shown is not of the
// layout's size), with the cursor moves and colours they need; shown becomes cells.
void cell_update(const std::vector<Cell>& cells, const CellLayout& layout, std::vector<Cell>& shown,
                 std::string& out);

// The cells as lines of plain text, trailing blanks cut, each ended by "\r\n"
// when raw_line_ends, else "\n"; characters outside ASCII as their nearest
// ASCII or '?'. Holds no control character at all.
std::string cell_text(const std::vector<Cell>& cells, const CellLayout& layout, bool raw_line_ends);
