// The ink of the cell screen: what a cell shows of the pixels no letter
// holds, a symbol of its dots or the colour or fill character of a fill
// pattern. Used by cell_picture.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/monitor/cell_picture.h"

// The screen's pixels as ink (1) or not (0), top row first; a shown
// letter's pixels are not ink.
struct InkGrid {
    int width = 0, height = 0;
    std::vector<uint8_t> ink;
    bool at(int x, int y) const { return ink[static_cast<size_t>(y) * width + x] != 0; }
};

// The fill patterns on the screen: 8 x 8 tiles, anchored to the screen's
// pixels, that a 16 x 16 window around the middle of two cells at least
// repeats exactly. Cell (r, c) covers rows row_start[r] .. row_start[r + 1] - 1
// and columns col_start[c] .. col_start[c + 1] - 1; lettered cells are skipped.
std::vector<uint64_t> fill_tiles(const InkGrid& grid, const std::vector<int>& row_start,
                                 const std::vector<int>& col_start, const std::vector<uint8_t>& lettered);

// The cell over columns x0 .. x1 - 1 and rows y0 .. y1 - 1: a fill
// pattern's colour or character when its ink is one of tiles, else the
// symbol of its dots (a dot inked when any pixel under it is).
Cell ink_cell(const InkGrid& grid, int x0, int x1, int y0, int y1, const std::vector<uint64_t>& tiles,
              const CellStyle& style, FillPatterns& fills);
