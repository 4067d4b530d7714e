// Turns an MSP bitmap into ESC/P bit-image bands: upright, or turned a
// quarter turn clockwise in bands of 8 or 24 dots.
#pragma once

#include <cstddef>
#include <cstdint>

#include "printer/options.h"
#include "printer/printer_stream.h"

// The bitmap as read: height rows of row_bytes bytes, top row first, 1 = white.
struct MspPicture {
    size_t height = 0;
    size_t row_bytes = 0;
    const uint8_t* bits = nullptr;
};

// The largest count one graphics command can carry (two count bytes).
constexpr size_t MAX_GRAPHICS_COLUMNS = 65535;

// The set-up bytes, then every band in the layout the settings select: the
// whole stream, so nothing may be put on it after (flush_stream still hands
// on what it holds).
void send_picture(const PrintSettings& settings, const MspPicture& picture, PrinterStream& stream);

// Eight row bytes (top row first, already inked: 1 = dot) to eight printer
// columns, column k from pixel k, bit 0x80 the top row.
void transpose_8x8(const uint8_t rows[8], uint8_t columns[8]);
