// Reading the screen through read_dot for the picture writers.
#include "chart/export/screen_rows.h"

#include "platform/graphics/graphics.h"

int screen_width() { return display_box.x2 + 1; }
int screen_height() { return display_box.y2 + 1; }

void read_screen_row(int y, uint8_t* row, size_t row_bytes)
{
    const int width = screen_width();
    const int background = colour_table[0];
    for (size_t i = 0; i < row_bytes; ++i) {
        uint8_t byte = 0;
        for (int j = 0; j < 8; ++j) {
            int x = int(8 * i) + j;
            if (x < width && (read_dot(x, y) & 0xFF) == background) byte |= uint8_t(0x80u >> j);
        }
        row[i] = byte;
    }
}
