// The picture in characters: chafa picks a block symbol and two of the 16
// ANSI colours for each cell; only the cells that change are written again.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/monitor/chafa_library.h"
#include "platform/monitor/terminal_picture.h"

namespace {

// Writes one code point as one to four bytes: the lead byte takes the high bits and each byte
// after it six more under 0x80. The shifts bind tighter than the |, so no brackets are needed
// there. U+2580 takes the three-byte branch and gives E2 96 80.
void append_utf8(uint32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Each of the two maps is built on first use and kept in a static slot for later calls, so a
// caller must not release what it gets.
ChafaSymbolMap* symbol_map(bool half_blocks_only)
{
    static ChafaSymbolMap* maps[2] = {nullptr, nullptr};
    // A reference to the slot, so that the assignment below fills the static array and not a local
    // copy.
    ChafaSymbolMap*& map = maps[half_blocks_only];
    if (!map) {
        map = chafa_library()->symbol_map_new();
        // The Linux console's font has the half blocks and no quadrants.
        chafa_library()->symbol_map_add_by_tags(
            map, half_blocks_only
                     ? static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_SOLID |
                                                    CHAFA_SYMBOL_TAG_SPACE)
                     : static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
    }
    return map;
}

}  // namespace

// Expects canvas to hold canvas_width() * canvas_height() palette indices, and fills cells row by
// row, p.cols to a row. It looks at nothing already shown, so symbol_update can pass a band of
// rows as if it were a whole picture.
void symbol_cells(const std::vector<uint8_t>& canvas, const PictureLayout& p,
                  const uint32_t palette[256], bool half_blocks_only,
                  std::vector<SymbolCell>& cells)
{
    const int width = p.canvas_width(), height = p.canvas_height();
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    // The palette keeps red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xAA5500
    // becomes the bytes AA 55 00.
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        uint32_t c = palette[canvas[i]];
        rgb[i * 3] = static_cast<unsigned char>(c >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(c >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(c);
    }
    ChafaCanvasConfig* config = chafa_library()->canvas_config_new();
    chafa_library()->canvas_config_set_geometry(config, p.cols, p.rows);
    chafa_library()->canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_INDEXED_16);
    // Dithering could make a cell depend on its place or its neighbours, and a band worked out
    // alone would then differ from the whole.
    chafa_library()->canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    // No adjustment of colours from the whole picture: each cell is then its
    // own pixels' alone, and a band of rows comes out as in the whole.
    chafa_library()->canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_library()->canvas_config_set_symbol_map(config, symbol_map(half_blocks_only));
    ChafaCanvas* chafa = chafa_library()->canvas_new(config);
    chafa_library()->canvas_draw_all_pixels(chafa, CHAFA_PIXEL_RGB8, rgb.data(), width, height, width * 3);
    cells.resize(static_cast<size_t>(p.cols) * p.rows);
    for (int y = 0; y < p.rows; ++y)
        for (int x = 0; x < p.cols; ++x) {
            SymbolCell& cell = cells[static_cast<size_t>(y) * p.cols + x];
            int fg = 7, bg = 0;
            chafa_library()->canvas_get_raw_colors_at(chafa, x, y, &fg, &bg);
            cell.ch = chafa_library()->canvas_get_char_at(chafa, x, y);
            // A colour outside 0 to 15 falls back to 7 on 0, because symbol_update can turn only
            // those sixteen into escape codes.
            cell.fg = fg >= 0 && fg < 16 ? fg : 7;
            cell.bg = bg >= 0 && bg < 16 ? bg : 0;
        }
    chafa_library()->canvas_unref(chafa);
    chafa_library()->canvas_config_unref(config);
}

// The cells that differ from what the terminal shows, each with the cursor
// move and colours it needs.
void symbol_update(TerminalPicture& picture, std::string& out)
{
    const PictureLayout& p = picture.layout;
    const size_t row_bytes = static_cast<size_t>(p.canvas_width()) * p.sample_height;
    // A different size also forces a full redraw: the comparisons below index the shown canvas and
    // cells with the new layout's offsets.
    const bool all = !picture.drawn || picture.shown_canvas.size() != picture.canvas.size() ||
                     picture.shown_cells.size() != static_cast<size_t>(p.cols) * p.rows;
    // Only the cell rows from the first changed to the last are worked out
    // again: a cell's symbol depends on its own pixels alone.
    int first = 0, last = p.rows - 1;
    // With changes in cell rows 3 and 7 only, first stops at 3 and last at 7, so five rows are
    // worked out again. The second loop needs no test against zero, as it stops at first.
    if (!all) {
        while (first < p.rows && std::memcmp(picture.canvas.data() + first * row_bytes,
                                             picture.shown_canvas.data() + first * row_bytes,
                                             row_bytes) == 0)
            ++first;
        while (last > first && std::memcmp(picture.canvas.data() + last * row_bytes,
                                           picture.shown_canvas.data() + last * row_bytes,
                                           row_bytes) == 0)
            --last;
        // No row differs: nothing is written and the shown cells stay valid.
        if (first >= p.rows)
            return;
    }
    PictureLayout band = p;
    band.rows = last - first + 1;
    std::vector<uint8_t> band_canvas(picture.canvas.begin() + first * row_bytes,
                                     picture.canvas.begin() + (last + 1) * row_bytes);
    std::vector<SymbolCell> band_cells;
    symbol_cells(band_canvas, band, picture.palette, picture.geometry.half_blocks_only, band_cells);
    // Starting from the shown cells makes the rows outside the band compare equal below, so they
    // are skipped.
    std::vector<SymbolCell> cells = all ? band_cells : picture.shown_cells;
    if (!all)
        std::copy(band_cells.begin(), band_cells.end(), cells.begin() + static_cast<size_t>(first) * p.cols);
    // No real position or colour is -1, so the first cell written always sends its move and its
    // colours.
    int at_row = -1, at_col = -1, fg = -1, bg = -1;
    for (int y = 0; y < p.rows; ++y)
        for (int x = 0; x < p.cols; ++x) {
            const SymbolCell& cell = cells[static_cast<size_t>(y) * p.cols + x];
            if (!all && cell == picture.shown_cells[static_cast<size_t>(y) * p.cols + x])
                continue;
            char code[48];
            // Writing a character moves the cursor one column on, so a run of changed neighbours
            // needs one move only. Terminal positions count from 1, hence the + 1.
            if (y != at_row || x != at_col) {
                std::snprintf(code, sizeof code, "\033[%d;%dH", p.row + y + 1, p.col + x + 1);
                out += code;
            }
            if (cell.fg != fg || cell.bg != bg) {
                // Colours 0 to 7 use codes from 30 and 40, the bright ones from 90 and 100: 12 on
                // 3 gives 94;43.
                std::snprintf(code, sizeof code, "\033[%d;%dm",
                              cell.fg < 8 ? 30 + cell.fg : 90 + cell.fg - 8,
                              cell.bg < 8 ? 40 + cell.bg : 100 + cell.bg - 8);
                out += code;
                fg = cell.fg;
                bg = cell.bg;
            }
            append_utf8(cell.ch, out);
            at_row = y;
            at_col = x + 1 < p.cols ? x + 1 : -1;  // the last column keeps the cursor
        }
    // Only the cells are remembered here; shown_canvas and drawn, which the next call tests, are
    // left for the caller to bring up to date.
    picture.shown_cells = std::move(cells);
}
