// Reading the screen row by row for the picture writers.
#include "chart/export/screen_rows.h"

#include <algorithm>

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"

int screen_width() { return display_box.x2 + 1; }
int screen_height() { return display_box.y2 + 1; }

void read_screen_row(int y, uint8_t* row, size_t row_bytes)
{
    const int width = screen_width();
    const uint8_t background = uint8_t(colour_table[0]);
    // Bytes wholly on the screen are packed straight from the row of the
    // framebuffer (what read_dot gives for each pixel), eight pixels by eight
    // comparisons without a branch, which the compiler keeps tight.
    const bool on_screen = y >= 0 && y < framebuffer.height && width <= framebuffer.width;
    const size_t whole = on_screen ? std::min(row_bytes, size_t(width > 0 ? width : 0) / 8) : 0;
    const uint8_t* pixels = on_screen ? framebuffer.pixels.data() + size_t(y) * size_t(framebuffer.width) : nullptr;
    for (size_t i = 0; i < whole; ++i) {
        const uint8_t* p = pixels + 8 * i;
        unsigned byte = 0;
        for (int j = 0; j < 8; ++j)
            byte = (byte << 1) | unsigned(p[j] == background);
        row[i] = uint8_t(byte);
    }
    for (size_t i = whole; i < row_bytes; ++i) {
        uint8_t byte = 0;
        for (int j = 0; j < 8; ++j) {
            int x = int(8 * i) + j;
            if (x < width && (read_dot(x, y) & 0xFF) == background) byte |= uint8_t(0x80u >> j);
        }
        row[i] = byte;
    }
}
