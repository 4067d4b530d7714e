// The graphics screen as a picture in a terminal: where it sits, and the
// bytes that draw it, or only what changed of it, in one of three ways.
// Pure: bytes out, nothing written; monitor_terminal.cpp sends them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/framebuffer.h"

enum class TerminalGraphics { kitty, sixel, symbols };

struct TerminalGeometry {
    int cols = 80, rows = 24;               // the window in cells
    int cell_width = 0, cell_height = 0;    // pixels of a cell; 0 when unknown
    int max_width = 0, max_height = 0;      // largest picture in pixels; 0: no limit
    bool half_blocks_only = false;          // a font with no quadrants (the Linux console)
};

// The picture's place: a block of whole cells, and inside it, from its top
// left corner, the 4:3 picture in canvas pixels (black to the right and below).
// Canvas pixels are the terminal's for kitty and sixel, 8 x 8 to a cell for symbols.
struct PictureLayout {
    int col = 0, row = 0, cols = 0, rows = 0;  // cells, from 0
    int sample_width = 8, sample_height = 8;   // canvas pixels of a cell
    int width = 0, height = 0;                 // the picture
    int canvas_width() const { return cols * sample_width; }
    int canvas_height() const { return rows * sample_height; }
};

PictureLayout picture_layout(TerminalGraphics graphics, const TerminalGeometry& geometry);

// The framebuffer scaled into the canvas by whole-pixel sampling: colour
// indices, top row first, canvas_width x canvas_height.
void scale_picture(const Framebuffer& fb, const PictureLayout& layout, std::vector<uint8_t>& canvas);

// A cell of a symbol picture: a character in a foreground on a background,
// colours as the 16 ANSI colour numbers.
struct SymbolCell {
    uint32_t ch = ' ';
    int fg = 7, bg = 0;
    bool operator==(const SymbolCell&) const = default;
};

// The cells chafa picks for a canvas, row by row.
void symbol_cells(const std::vector<uint8_t>& canvas, const PictureLayout& layout,
                  const uint32_t palette[256], bool half_blocks_only,
                  std::vector<SymbolCell>& cells);

// What a terminal shows of the screen, to send only what changes.
struct TerminalPicture {
    TerminalGraphics graphics = TerminalGraphics::symbols;
    TerminalGeometry geometry;
    PictureLayout layout;
    uint32_t palette[256] = {};
    bool drawn = false;                // the terminal shows shown_canvas
    std::vector<uint8_t> shown_canvas;
    std::vector<SymbolCell> shown_cells;
    std::vector<uint8_t> canvas;       // scratch, the frame being sent
};

// Starts over: the next update draws everything (after a resize, say).
void picture_start(TerminalPicture& picture, TerminalGraphics graphics,
                   const TerminalGeometry& geometry, const uint32_t palette[256]);
// Appends the bytes that make the terminal show the framebuffer as it is now.
void picture_update(TerminalPicture& picture, const Framebuffer& fb, std::string& out);
// The bytes that remove every picture placed (kitty keeps them otherwise).
std::string picture_removal(const TerminalPicture& picture);

// Encoders of one band of whole cell rows, first_row..last_row of the canvas,
// drawn at the picture's place.
void kitty_band(const TerminalPicture& picture, int first_row, int last_row, std::string& out);
void sixel_band(const TerminalPicture& picture, int first_row, int last_row, std::string& out);
// The symbol cells of picture.canvas that differ from those shown.
void symbol_update(TerminalPicture& picture, std::string& out);

// The kitty image that holds the picture's cell row.
constexpr int KITTY_FIRST_ID = 7101;
