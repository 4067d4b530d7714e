// The printer stream: every byte once and in order, handed on in whole
// blocks but for the last, whatever the sizes of the pieces put.
#include "printer/printer_stream.h"

#include <gtest/gtest.h>

#include <vector>

// Each piece put either way: copied (put_bytes), or built in a piece buffer
// and sent from there, runs of pieces in turn, the buffer finished before
// bytes are put the other way again, and the stream ended from it. Piece
// buffers smaller than a block have less room in front of their pieces.
TEST(PrinterStream, WholeBlocksInOrderWhateverThePiecesPut)
{
    const size_t pieces[] = {5, 1, STREAM_BLOCK - 6, 3 * STREAM_BLOCK + 7, 100, STREAM_BLOCK, 2 * STREAM_BLOCK - 1, 9,
                             STREAM_BLOCK / 2, STREAM_BLOCK / 2 + 3, 12, 5 * STREAM_BLOCK / 2, 7, STREAM_BLOCK + 1,
                             3, 2 * STREAM_BLOCK + 5};
    for (size_t capacity : {size_t(0), 3 * STREAM_BLOCK, size_t(5000), size_t(100)}) {
        const bool built = capacity > 0;
        SCOPED_TRACE(built ? "from a piece buffer of " + std::to_string(capacity) : "copied");
        std::vector<uint8_t> sent, got;
        std::vector<size_t> writes;
        PrinterStream stream;
        stream.sink = [&](const uint8_t* b, size_t n) {
            got.insert(got.end(), b, b + n);
            writes.push_back(n);
            return true;
        };
        PieceBuffer buffer(built ? capacity : 1);
        size_t index = 0;
        for (size_t n : pieces) {
            std::vector<uint8_t> piece(n);
            for (size_t i = 0; i < n; ++i) piece[i] = uint8_t(sent.size() + i * 7);
            sent.insert(sent.end(), piece.begin(), piece.end());
            // from the buffer: three pieces of every five, so that pieces
            // follow pieces and copied bytes come between
            if (built && index++ % 5 < 3) {
                for (size_t at = 0; at < n; at += capacity) {
                    const size_t part = std::min(n - at, capacity);
                    std::copy(piece.begin() + long(at), piece.begin() + long(at + part), buffer.next_piece());
                    buffer.send(stream, part);
                }
            } else {
                buffer.finish(stream);
                put_bytes(stream, piece.data(), n);
            }
        }
        buffer.end_stream(stream);
        ASSERT_TRUE(flush_stream(stream));
        EXPECT_EQ(got, sent);
        ASSERT_FALSE(writes.empty());
        size_t offset = 0;
        for (size_t i = 0; i + 1 < writes.size(); ++i) {
            EXPECT_EQ(writes[i] % STREAM_BLOCK, 0u) << "write " << i;
            offset += writes[i];
        }
        EXPECT_EQ(offset % STREAM_BLOCK, 0u);
        EXPECT_LE(writes.back(), sent.size() - offset);
    }
}

TEST(PrinterStream, AFailedWriteStopsTheStream)
{
    int calls = 0;
    PrinterStream stream;
    stream.sink = [&](const uint8_t*, size_t) {
        ++calls;
        return false;
    };
    std::vector<uint8_t> bytes(3 * STREAM_BLOCK);
    put_bytes(stream, bytes.data(), bytes.size());
    put_bytes(stream, bytes.data(), bytes.size());
    EXPECT_FALSE(flush_stream(stream));
    EXPECT_EQ(calls, 1);
}
