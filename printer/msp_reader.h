// Reads an MSP version 1 file for printing: the header first, the bitmap
// later, never holding more memory than the header and the file's size justify.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "msp/msp.h"

struct MspSource {
    FILE* file = nullptr;
    MspHeader header;
    std::vector<uint8_t> bits;  // the bitmap, rows of msp_row_bytes(width)
};

// Reads the 32-byte header; false when it is not all there.
bool read_msp_header(FILE* file, MspSource& source);
// Sets aside room for the bitmap: all of it, or what the rest of a regular
// file can hold if that is less. False for an empty picture (height 0 or
// width below 8) or when memory is short.
bool reserve_msp_bitmap(MspSource& source);
// Reads the whole bitmap; false when the file ends before it does.
bool read_msp_bitmap(MspSource& source);
