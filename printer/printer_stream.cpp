// Buffering of the printer byte stream.
//
// The sink gets whole blocks of STREAM_BLOCK bytes, so that every write but
// the last begins and ends on a block's boundary in the output: a file's page
// cache takes such writes in large pieces, while writes a few bytes off the
// boundary cost it a quarter more. Whole blocks in the bytes put go to the
// sink from where they lie; only what comes before and after them is copied.
#include "printer/printer_stream.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies up to the end of the buffer's block; true when that filled it.
bool top_up(PrinterStream& stream, const uint8_t*& bytes, size_t& n)
{
    const size_t part = std::min(n, STREAM_BLOCK - stream.buffer.size());
    stream.buffer.insert(stream.buffer.end(), bytes, bytes + part);
    bytes += part;
    n -= part;
    return stream.buffer.size() == STREAM_BLOCK;
}

}  // namespace

bool flush_stream(PrinterStream& stream)
{
    if (!stream.buffer.empty() && !stream.failed) {
        if (!stream.sink(stream.buffer.data(), stream.buffer.size())) stream.failed = true;
    }
    // Clearing keeps the vector's capacity, so the next block needs no new allocation.
    stream.buffer.clear();
    return !stream.failed;
}

void put_bytes(PrinterStream& stream, const uint8_t* bytes, size_t n)
{
    if (stream.failed) return;
    if (!stream.buffer.empty() && top_up(stream, bytes, n) && !flush_stream(stream)) return;
    if (n >= STREAM_BLOCK) {
        const size_t whole = n / STREAM_BLOCK * STREAM_BLOCK;
        if (!stream.sink(bytes, whole)) {
            stream.failed = true;
            return;
        }
        bytes += whole;
        n -= whole;
    }
    while (n > 0)
        if (top_up(stream, bytes, n) && !flush_stream(stream)) return;
}

PieceBuffer::PieceBuffer(size_t capacity)
    : room_(std::min(capacity + 4096, STREAM_BLOCK)),
      storage_(std::make_unique_for_overwrite<uint8_t[]>(room_ + capacity))
{
}

uint8_t* PieceBuffer::next_piece()
{
    // What the last piece left over moves in front of this one, out of its way.
    if (left_count_ > 0) std::memmove(data() - left_count_, left_, left_count_);
    carried_ = left_count_;
    left_count_ = 0;
    return data();
}

void PieceBuffer::send(PrinterStream& stream, size_t n)
{
    uint8_t* const end = data() + n;
    const size_t held = stream.buffer.size();  // less than a block: a full one has gone on
    if (stream.failed || held + carried_ > room_) {
        put_bytes(stream, data() - carried_, carried_ + n);
        carried_ = 0;
        return;
    }
    uint8_t* const start = data() - carried_ - held;
    if (held > 0) std::memcpy(start, stream.buffer.data(), held);
    stream.buffer.clear();
    const size_t total = size_t(end - start);
    const size_t whole = total / STREAM_BLOCK * STREAM_BLOCK;
    if (whole > 0 && !stream.sink(start, whole)) stream.failed = true;
    carried_ = 0;
    const size_t left = total - whole;
    if (left > room_) {
        // More than the room in front of the next piece takes: held over in
        // the stream's buffer instead.
        put_bytes(stream, end - left, left);
        return;
    }
    left_count_ = left;
    left_ = end - left_count_;
}

void PieceBuffer::finish(PrinterStream& stream)
{
    if (carried_ > 0) put_bytes(stream, data() - carried_, carried_);
    if (left_count_ > 0) put_bytes(stream, left_, left_count_);
    carried_ = left_count_ = 0;
}

void PieceBuffer::end_stream(PrinterStream& stream)
{
    if (carried_ > 0 || !stream.buffer.empty() || stream.failed) {
        finish(stream);
        return;
    }
    if (left_count_ > 0 && !stream.sink(left_, left_count_)) stream.failed = true;
    left_count_ = 0;
}
