// Collects printer bytes and hands them to a sink in large blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The sink gets blocks of this size (the last may be shorter); whole blocks
// among the bytes put go to it without a copy.
constexpr size_t STREAM_BLOCK = 256 * 1024;

struct PrinterStream {
    // Takes a block of bytes; false on a write error.
    std::function<bool(const uint8_t*, size_t)> sink;
    std::vector<uint8_t> buffer;
    bool failed = false;
};

void put_bytes(PrinterStream& stream, const uint8_t* bytes, size_t n);
// Puts n bytes that have STREAM_BLOCK bytes of room just before them, which
// this may overwrite: what the stream holds moves into that room, so that it
// and the bytes go to the sink as one piece, in whole blocks, with only what
// is left after the last whole block copied.
void put_bytes_after_room(PrinterStream& stream, uint8_t* bytes, size_t n);
inline void put_byte(PrinterStream& stream, uint8_t byte) { put_bytes(stream, &byte, 1); }
// Hands on what is buffered; false when any write so far has failed.
bool flush_stream(PrinterStream& stream);
