// A zlib stream of picture rows, made as they come: one deflate block with
// the fixed codes, its matches found by a few guesses that suit charts and
// printed pages (a run of the pixel before, the same place one to eight rows
// above), so only the last few rows are kept, never the whole picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class RowDeflate {
public:
    // Every row is row_bytes long (a PNG row with its filter byte); a run
    // repeats the pixel before, pixel_bytes back (1 for packed bits, 3 for
    // RGB), at most row_bytes.
    explicit RowDeflate(size_t row_bytes, size_t pixel_bytes = 1);

    // Room for the next row: fill row_bytes bytes, then call add_row().
    uint8_t* next_row();
    void add_row();
    // Ends the stream after the last row.
    void finish();

    // The stream made so far and not yet taken.
    const uint8_t* output() const { return out_.data(); }
    size_t output_size() const { return out_size_; }
    void take_output(size_t count);

private:
    void encode(size_t end);  // bytes of the window up to end
    void sum_rows();  // adds the rows not yet summed to the checksum
    void put(uint32_t bits, unsigned count);
    void reserve_output(size_t count);

    size_t row_bytes_;
    size_t rows_back_;   // how many rows above a match may look: 0 to 8
    size_t history_;     // bytes kept before the next to encode
    std::vector<uint8_t> window_;
    size_t capacity_;    // of the window, before the slack for wide loads
    size_t filled_ = 0;  // bytes in the window
    size_t next_ = 0;    // the first byte not yet encoded
    uint64_t start_ = 0; // the place in the stream of window_[0]
    // The distances tried, each with its code and extra bits, as written.
    size_t distances_ = 0;
    size_t distance_[9];
    uint32_t distance_bits_[9];
    unsigned distance_count_[9];
    size_t usable_ = 0;  // distances that reach back no further than the stream's start
    uint32_t adler_ = 1;
    size_t summed_ = 0;  // the bytes of the window in adler_
    uint64_t bits_ = 0;
    unsigned bit_count_ = 0;
    std::vector<uint8_t> out_;
    size_t out_size_ = 0;
};
