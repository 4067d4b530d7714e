// Buffering of the printer byte stream.
#include "printer/printer_stream.h"

#include <cstring>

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
    // A large block goes straight to the sink, after what is buffered.
    if (n >= STREAM_BLOCK) {
        if (!flush_stream(stream)) return;
        if (!stream.sink(bytes, n)) stream.failed = true;
        return;
    }
    while (n > 0) {
        size_t room = STREAM_BLOCK - stream.buffer.size();
        size_t part = n < room ? n : room;
        stream.buffer.insert(stream.buffer.end(), bytes, bytes + part);
        bytes += part;
        n -= part;
        if (stream.buffer.size() == STREAM_BLOCK && !flush_stream(stream)) return;
    }
}
