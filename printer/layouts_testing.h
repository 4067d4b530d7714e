// Test helpers for the print layouts: a bitmap with its pixels at hand, and
// the whole printer byte stream send_picture gives for a picture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "printer/layouts.h"

using Bytes = std::vector<uint8_t>;

struct Picture {
    size_t width = 0, height = 0;  // width a multiple of 8
    Bytes bits;                    // 1 = white
    bool black(size_t x, size_t y) const { return (bits[y * (width / 8) + x / 8] & (0x80 >> (x % 8))) == 0; }
    MspPicture view() const { return {height, width / 8, bits.data()}; }
};

// Every byte send_picture hands to the stream's sink, in order.
inline Bytes print(const PrintSettings& settings, const MspPicture& picture)
{
    Bytes out;
    PrinterStream stream;
    stream.sink = [&out](const uint8_t* b, size_t n) {
        out.insert(out.end(), b, b + n);
        return true;
    };
    send_picture(settings, picture, stream);
    EXPECT_TRUE(flush_stream(stream));
    return out;
}

inline Bytes print(const PrintSettings& settings, const Picture& picture) { return print(settings, picture.view()); }
