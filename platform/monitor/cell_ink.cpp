// Symbols of a cell's dots, and the fill patterns told from other ink.
#include "platform/monitor/cell_ink.h"

#include <algorithm>
#include <bit>
#include <map>

namespace {

// The ANSI colours of the fill patterns, in order, and the fill characters
// without colours.
constexpr int8_t fill_colours[] = {4, 1, 2, 3, 5, 6, 12, 9, 10, 11, 13, 14};
constexpr char32_t fill_symbols[] = {U'▓', U'▒', U'░', '%', '=', 'o', 'x', '@', '&', '$', '~', 'X'};
constexpr char32_t fill_ascii[] = {'%', '=', 'o', 'x', '@', '&', '$', '~', '"', ';', 'O', 'X'};
constexpr int fill_count = 12;

// Character of a cell's dots: bit k of the braille order (dots 1 2 3 in
// the left column, 4 5 6 in the right, 7 and 8 below them).
constexpr uint8_t dot_bit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

char32_t ascii_of_dots(uint8_t d)
{
    auto row = [&](int r) { return (d & dot_bit[r][0] ? 1 : 0) | (d & dot_bit[r][1] ? 2 : 0); };
    const int count = std::popcount(d);
    if (count == 0)
        return ' ';
    if (count >= 7)
        return '#';
    int left = 0, right = 0, full_row = -1, others = 0;
    for (int r = 0; r < 4; ++r) {
        left += row(r) & 1;
        right += row(r) >> 1;
        if (row(r) == 3 && full_row < 0)
            full_row = r;
    }
    for (int r = 0; r < 4; ++r)
        if (r != full_row)
            others += std::popcount(static_cast<unsigned>(row(r)));
    const bool upright = left >= 3 || right >= 3;
    if (upright && full_row >= 0 && others >= 2 && left + right < 7)
        return '+';
    if (upright && (left == 0 || right == 0 || left + right >= 6))
        return '|';
    if (full_row >= 0 && others <= 1)
        return full_row == 3 ? '_' : '-';
    const bool high_left = row(0) & 1 || row(1) & 1, high_right = row(0) & 2 || row(1) & 2;
    const bool low_left = row(2) & 1 || row(3) & 1, low_right = row(2) & 2 || row(3) & 2;
    if (high_left && low_right && !high_right && !low_left)
        return '\\';
    if (high_right && low_left && !high_left && !low_right)
        return '/';
    if (count <= 2)
        return d & 0x1B ? '\'' : '.';
    return '*';
}

char32_t symbol_of_dots(uint8_t d, CellSymbols symbols)
{
    switch (symbols) {
    case CellSymbols::braille: return d == 0 ? U' ' : d == 0xFF ? U'█' : U'\u2800' + d;
    case CellSymbols::blocks: {
        const bool top = d & 0x1B, bottom = d & 0xE4;
        return top && bottom ? U'█' : top ? U'▀' : bottom ? U'▄' : U' ';
    }
    default: return ascii_of_dots(d);
    }
}

// Bit of tile (8 x 8, anchored to the screen's own rows, counted from the
// bottom) that pixel (x, y), y from the top, falls on.
uint64_t tile_bit(const InkGrid& g, int x, int y)
{
    return static_cast<uint64_t>(1) << (((g.height - 1 - y) & 7) << 3 | (x & 7));
}

}  // namespace

std::vector<uint64_t> fill_tiles(const InkGrid& grid, const std::vector<int>& row_start,
                                 const std::vector<int>& col_start, const std::vector<uint8_t>& lettered)
{
    const int R = static_cast<int>(row_start.size()) - 1, C = static_cast<int>(col_start.size()) - 1;
    std::map<uint64_t, int> seen;
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c) {
            const int x0 = (col_start[c] + col_start[c + 1]) / 2 - 8, y0 = (row_start[r] + row_start[r + 1]) / 2 - 8;
            if (x0 < 0 || y0 < 0 || x0 + 16 > grid.width || y0 + 16 > grid.height ||
                lettered[static_cast<size_t>(r) * C + c])
                continue;
            uint64_t on = 0, off = 0;
            for (int y = y0; y < y0 + 16; ++y)
                for (int x = x0; x < x0 + 16; ++x)
                    (grid.at(x, y) ? on : off) |= tile_bit(grid, x, y);
            if ((on & off) == 0 && on != 0 && ~on != 0)
                ++seen[on];
        }
    std::vector<uint64_t> tiles;
    for (const auto& [tile, count] : seen)
        if (count >= 2)
            tiles.push_back(tile);
    return tiles;
}

Cell ink_cell(const InkGrid& grid, int x0, int x1, int y0, int y1, const std::vector<uint64_t>& tiles,
              const CellStyle& style, FillPatterns& fills)
{
    Cell cell;
    if (x1 <= x0 || y1 <= y0)
        return cell;
    uint8_t dots = 0;
    for (int y = y0; y < y1; ++y) {
        const int dy = std::min(3, (y - y0) * 4 / (y1 - y0));
        for (int x = x0; x < x1; ++x)
            if (grid.at(x, y))
                dots |= dot_bit[dy][(x - x0) * 2 / (x1 - x0)];
    }
    // A pattern is told from at least a tile's width and height of pixels:
    // a small cell (a large terminal) is judged with those around it.
    auto widen = [](int& lo, int& hi, int most) {
        if (hi - lo >= 8)
            return;
        lo = std::max(0, (lo + hi) / 2 - 4);
        hi = std::min(most, lo + 8);
    };
    int ax0 = x0, ax1 = x1, ay0 = y0, ay1 = y1;
    widen(ax0, ax1, grid.width);
    widen(ay0, ay1, grid.height);
    int count = 0, bx0 = ax1, bx1 = ax0 - 1, by0 = ay1, by1 = ay0 - 1;
    for (int y = ay0; y < ay1; ++y)
        for (int x = ax0; x < ax1; ++x)
            if (grid.at(x, y)) {
                ++count;
                bx0 = std::min(bx0, x);
                bx1 = std::max(bx1, x);
                by0 = std::min(by0, y);
                by1 = std::max(by1, y);
            }
    // The pattern the cell's ink agrees with best, pixel for pixel, over the
    // rows that have ink (not the gap between two swatches): within its ink,
    // and within the edge of its ink (without a bar's or swatch's outline),
    // whichever agrees the better.
    int best = -1;
    long best_agree = 0, best_area = 1;
    if (dots != 0 && count >= 4)
        for (int inset : {0, 1}) {
            const int ix0 = bx0 + inset, ix1 = bx1 - inset, iy0 = by0 + inset, iy1 = by1 - inset;
            std::vector<int> inked_rows;
            for (int y = iy0; y <= iy1; ++y)
                for (int x = ix0; x <= ix1; ++x)
                    if (grid.at(x, y)) {
                        inked_rows.push_back(y);
                        break;
                    }
            const long area = static_cast<long>(ix1 - ix0 + 1) * static_cast<long>(inked_rows.size());
            // Enough of it to tell, and not a line (one pixel across or down).
            if (area < 12 || ix1 - ix0 < 2 || inked_rows.size() < 3)
                continue;
            for (size_t p = 0; p < tiles.size(); ++p) {
                long agree = 0;
                for (int y : inked_rows)
                    for (int x = ix0; x <= ix1; ++x)
                        agree += ((tiles[p] & tile_bit(grid, x, y)) != 0) == grid.at(x, y);
                if (agree * best_area > best_agree * area) {
                    best_agree = agree;
                    best_area = area;
                    best = static_cast<int>(p);
                }
            }
        }
    if (best >= 0 && best_agree * 100 >= best_area * 85) {
        const int k = fills.index_of(tiles[best]) % fill_count;
        if (style.colours) {
            cell.ch = style.symbols == CellSymbols::ascii ? U'#' : U'█';
            cell.colour = fill_colours[k];
        } else {
            cell.ch = style.symbols == CellSymbols::ascii ? fill_ascii[k] : fill_symbols[k];
        }
        return cell;
    }
    cell.ch = symbol_of_dots(dots, style.symbols);
    return cell;
}
