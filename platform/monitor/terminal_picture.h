// The graphics screen as a picture in a terminal: where it sits, and the
// bytes that draw it, or only what changed of it, as kitty images or sixels
// (the character-cell screens are cell_picture.h). Pure: bytes out, nothing
// written; monitor_terminal.cpp sends them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/framebuffer.h"

// symbols: the character-cell screen; text: the plain-text screen.
enum class TerminalGraphics { kitty, sixel, symbols, text };

struct TerminalGeometry {
    int cols = 80, rows = 24;               // the window in cells
    int cell_width = 0, cell_height = 0;    // pixels of a cell; 0 when unknown
    int max_width = 0, max_height = 0;      // largest picture in pixels; 0: no limit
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

// What a screen can show, whatever a terminal says: cells across or down,
// pixels of a cell, pixels of a picture (an 8K screen).
constexpr int terminal_most_cells = 1000;
constexpr int terminal_most_cell_pixels = 256;
constexpr int terminal_most_width = 7680, terminal_most_height = 4320;
// The geometry with every size cut to those bounds (0 stays unknown).
TerminalGeometry bounded_geometry(TerminalGeometry geometry);

// The framebuffer scaled into the canvas: colour indices, top row first,
// canvas_width x canvas_height. Made larger, each pixel is repeated; made
// smaller, each canvas pixel is ink when any pixel it covers is, so no line
// or stroke of a letter is lost.
void scale_picture(const Framebuffer& fb, const PictureLayout& layout, std::vector<uint8_t>& canvas);

// What a terminal shows of the screen, to send only what changes.
struct TerminalPicture {
    TerminalGraphics graphics = TerminalGraphics::symbols;
    TerminalGeometry geometry;
    PictureLayout layout;
    uint32_t palette[256] = {};
    bool drawn = false;                // the terminal shows shown_canvas
    std::vector<uint8_t> shown_canvas;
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
// The canvas rows first_row .. first_row + rows - 1 as 8-bit RGB, through the palette.
void canvas_rgb(const TerminalPicture& picture, int first_row, int rows, std::vector<unsigned char>& rgb);

// The kitty image that holds the picture's cell row.
constexpr int KITTY_FIRST_ID = 7101;
