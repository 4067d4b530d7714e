// Reads a PNG picture of any colour type and depth as 8-bit grey (with alpha
// when the file has it), row by row as the rows arrive: an interlaced
// picture comes pass by pass, each row of a pass a sample of a picture row,
// so that no picture is ever held whole here. libpng's limits are set (sides,
// ancillary chunks); its errors come back as the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/png/png_limits.h"


struct PngHeader {
    size_t width = 0, height = 0;
    size_t channels = 1;    // 1: grey, 2: grey and alpha
    int bit_depth = 0;      // per sample as stored in the file
    int stored_channels = 1;
    bool interlaced = false;
};

// Part of a picture row: count pixels of row y, at x = first_x, first_x +
// x_step, ...; channels bytes a pixel.
struct PngRowPiece {
    size_t y = 0, first_x = 0, x_step = 1, count = 0;
    const uint8_t* pixels = nullptr;
};

// Reads up to n bytes; returns how many (fewer only at the end or an error).
using PngReadBytes = std::function<size_t(uint8_t* bytes, size_t n)>;

struct PngReading;

struct PngReader {
    // signature_read: how many bytes of the signature the caller has read.
    PngReader(PngReadBytes read, size_t signature_read);
    ~PngReader();
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    // False with reason() when the header is not all there or not valid, or
    // libpng is not installed.
    bool read_header(PngHeader& header);
    // Hands every row piece, in file order, to take; false with reason().
    bool read_rows(const std::function<void(const PngRowPiece&)>& take);
    // libpng's words for what stopped it ("" when the input only ended).
    const std::string& reason() const { return reason_; }
    bool library_missing() const { return missing_; }

private:
    std::unique_ptr<PngReading> state_;
    std::string reason_;
    bool missing_ = false;
    bool header_read_ = false;  // read_header succeeded: the rows may be read
};

// The fewest bytes of compressed data that a picture of this header needs,
// at deflate's greatest packing: a file with less cannot hold the picture.
size_t png_least_file_bytes(const PngHeader& header);
