// The pages a printer stream puts on paper, one pixel per printer dot:
// across, at the density of the stream's finest graphics command; down, at
// the pin spacing of the printer (1/72 inch for 9 pins, 1/180 inch for 24
// pins, chosen when the stream holds a 24-dot command). Pages are 8 inches
// wide or as wide as the widest line, and 11 inches long; the last is as
// long as the last dot or the last line feed (a whole page after a form
// feed). A stream that stays within one sheet is one page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PreviewPage {
    size_t width = 0, height = 0;  // pixels
    int x_dpi = 0, y_dpi = 0;
    size_t stride = 0;             // bytes a row: (width + 7) / 8
    // Rows top first, bit 0x80 leftmost, 1 = a dot; only as many rows as
    // reach the page's last dot: those below are paper.
    std::vector<uint8_t> ink;
    size_t rows() const { return stride ? ink.size() / stride : 0; }
    bool dot(size_t x, size_t y) const
    {
        return y < rows() && (ink[y * stride + x / 8] & (0x80u >> (x % 8))) != 0;
    }
};

// What a stream makes: the grid, the page size, how many pages.
struct PreviewPlan {
    bool twenty_four_pins = false;
    int x_dpi = 0, y_dpi = 0;
    size_t width = 0;        // pixels
    size_t height = 0;       // pixels, of all pages together
    size_t page_height = 0;  // pixels of a whole sheet
    size_t pages = 0;
};

// Runs the stream through the interpreter to learn its printer and measure
// its pages; false with the reason (the interpreter's message and the byte
// offset) when it cannot follow the stream, or when its lines are wider than
// a PNG page may be.
bool plan_preview(const uint8_t* bytes, size_t n, PreviewPlan& plan, std::string& reason);
// Paints the pages of a planned stream and hands each, in order, to take
// (index 0 first), with memory for the rows its dots reach; false as soon
// as take returns false.
bool paint_preview(const uint8_t* bytes, size_t n, const PreviewPlan& plan,
                   const std::function<bool(const PreviewPage& page, size_t index)>& take);
