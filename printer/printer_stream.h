// Collects printer bytes and hands them to a sink in large blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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
inline void put_byte(PrinterStream& stream, uint8_t byte) { put_bytes(stream, &byte, 1); }
// Hands on what is buffered; false when any write so far has failed.
bool flush_stream(PrinterStream& stream);

// A buffer to build pieces of the stream in (bands, a tile at a time), with
// room before it: each piece goes to the sink in whole blocks from where it
// lies, what the stream held and what was left of the piece before joining it
// in that room, so that only what is left over after the last whole block
// is ever copied, once. The room is a block, or a page more than a piece
// where pieces are smaller (what does not fit in it is copied instead).
// Nothing else may be put on the stream between the first piece and finish.
class PieceBuffer {
public:
    explicit PieceBuffer(size_t capacity);
    // Where to build the next piece: capacity bytes.
    uint8_t* next_piece();
    // Puts the n bytes built at next_piece().
    void send(PrinterStream& stream, size_t n);
    // Puts what is left over, into the stream's own buffer.
    void finish(PrinterStream& stream);
    // Hands what is left over to the sink from where it lies, as the last
    // bytes of the stream: nothing may be put on the stream after it.
    void end_stream(PrinterStream& stream);

private:
    uint8_t* data() const { return storage_.get() + room_; }
    size_t room_;
    std::unique_ptr<uint8_t[]> storage_;
    size_t carried_ = 0;             // bytes left over, moved to just before data()
    const uint8_t* left_ = nullptr;  // bytes left over where the last piece ended
    size_t left_count_ = 0;
};
