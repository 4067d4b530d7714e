// The page a printer stream puts on paper, one pixel per printer dot: across,
// at the density of the stream's finest graphics command; down, at the pin
// spacing of the printer (1/72 inch for 9 pins, 1/180 inch for 24 pins,
// chosen when the stream holds a 24-dot command). The page is 8 inches wide
// or as wide as the widest line, and as long as the last dot or the last line
// feed (whole 11-inch pages after a form feed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PreviewPage {
    size_t width = 0, height = 0;  // pixels
    int x_dpi = 0, y_dpi = 0;
    size_t stride = 0;             // bytes a row: (width + 7) / 8
    std::vector<uint8_t> ink;      // rows top first, bit 0x80 leftmost, 1 = a dot
    bool dot(size_t x, size_t y) const { return (ink[y * stride + x / 8] & (0x80u >> (x % 8))) != 0; }
};

// Runs the stream through the interpreter and paints its dots; false with
// the reason (the interpreter's message and the byte offset).
bool render_preview(const uint8_t* bytes, size_t n, PreviewPage& page, std::string& reason);
