// Writes a picture as a 1-bit greyscale PNG, black ink on white paper, row by
// row from the caller, keeping only the last few rows: one writer for the
// chart's saves and the printer's previews, needing no library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/png/png_limits.h"

struct PngPicture {
    size_t width = 0, height = 0;
    int x_dpi = 0, y_dpi = 0;  // recorded as the pixel size; 0: none recorded
    // Fills the row y (0 is the top) with (width + 7) / 8 bytes, bit 0x80
    // leftmost, 1 = white.
    std::function<void(size_t y, uint8_t* row)> row;
};

// Writes the whole picture (1 to PNG_MAX_SIDE pixels each way) and flushes
// the file. False with the reason: the system's for a failed write (errno is
// left set to it), or that the picture is empty or too large.
bool write_png(FILE* file, const PngPicture& picture, std::string& reason);
