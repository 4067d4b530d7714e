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
    stream.buffer.clear();
    return !stream.failed;
}

void put_bytes(PrinterStream& stream, const uint8_t* bytes, size_t n)
{
    if (stream.failed) return;
    if (stream.buffer.capacity() < STREAM_BLOCK) stream.buffer.reserve(STREAM_BLOCK);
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

void put_bytes_after_room(PrinterStream& stream, uint8_t* bytes, size_t n)
{
    const size_t held = stream.buffer.size();  // less than a block: a full one has gone on
    if (stream.failed || held + n < STREAM_BLOCK) {
        put_bytes(stream, bytes, n);
        return;
    }
    uint8_t* start = bytes - held;
    std::memcpy(start, stream.buffer.data(), held);
    stream.buffer.clear();
    const size_t whole = (held + n) / STREAM_BLOCK * STREAM_BLOCK;
    if (!stream.sink(start, whole)) {
        stream.failed = true;
        return;
    }
    put_bytes(stream, start + whole, held + n - whole);
}
