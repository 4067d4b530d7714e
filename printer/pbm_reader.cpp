// The PBM reader: the header's numbers, then rows of bits or of digits.
#include "printer/pbm_reader.h"

#include <cctype>

namespace {

// Recognises a PBM file, reads its sides and fills the bitmap row by row. The header step stores
// in the state whether the pixels are digits or packed bits, and the bitmap step relies on that,
// so it must run second. Both draw on the same source, each going on where the last read ended.
struct PbmState : PictureSource::State {
    bool plain = false;  // P1: digits "0" and "1", else P4: packed bits
};

bool matches(const uint8_t* prefix, size_t length)
{
    return length >= 3 && prefix[0] == 'P' && (prefix[1] == '1' || prefix[1] == '4') &&
           std::isspace(prefix[2]);
}

// Skips blanks and comments ("#" to the end of the line); the next byte, or -1.
int next_significant(PictureSource& source)
{
    int c = read_source_byte(source);
    while (c != EOF) {
        // The line end that stops a comment is then skipped as a blank.
        if (c == '#') {
            while (c != EOF && c != '\n' && c != '\r') c = read_source_byte(source);
        } else if (!std::isspace(c)) {
            return c;
        } else {
            c = read_source_byte(source);
        }
    }
    return EOF;
}

// A decimal number of the header; 0 when there is none. The byte after it,
// a single blank, is consumed.
size_t header_number(PictureSource& source)
{
    int c = next_significant(source);
    size_t value = 0;
    bool digits = false;
    while (c != EOF && std::isdigit(c)) {
        digits = true;
        value = value * 10 + size_t(c - '0');
        // Checked at each digit, so a long number cannot overflow: 1048576 passes, 1048577 gives
        // 0.
        if (value > PBM_MAX_SIDE) return 0;
        c = read_source_byte(source);
    }
    // The end of the file may follow a number, but a letter or "#" directly after it makes it
    // invalid.
    if (!digits || (c != EOF && !std::isspace(c))) return 0;
    return value;
}

bool read_header(PictureSource& source)
{
    uint8_t magic[2];
    if (read_source(source, magic, 2) != 2) return false;
    auto state = std::make_unique<PbmState>();
    state->plain = magic[1] == '1';
    source.width = header_number(source);
    source.height = source.width ? header_number(source) : 0;
    source.state = std::move(state);
    if (source.width == 0 || source.height == 0) {
        source.reason = "not a valid PBM header";
        return false;
    }
    source.row_bytes = (source.width + 7) / 8;
    return true;
}

bool read_bitmap(PictureSource& source)
{
    const bool plain = static_cast<const PbmState&>(*source.state).plain;
    const size_t tail_bits = source.width % 8;
    // For width 10 two bits of the last byte are used, so the mask is 0x3F; a width divisible by 8
    // needs none.
    const uint8_t paper_tail = tail_bits ? uint8_t(0xFFu >> tail_bits) : 0;
    for (size_t y = 0; y < source.height; ++y) {
        const size_t start = source.bits.size();
        grow_bitmap(source, start + source.row_bytes);
        // Taken anew for each row, since growing may move the buffer.
        uint8_t* row = source.bits.data() + start;
        if (plain) {
            // Starts as all paper, tail included, so only ink has to be written.
            std::fill(row, row + source.row_bytes, uint8_t(0xFF));
            for (size_t x = 0; x < source.width; ++x) {
                int c = next_significant(source);
                if (c != '0' && c != '1') {
                    // Drops the unfinished row, so bits holds whole rows only.
                    source.bits.resize(start);
                    return false;
                }
                // Pixel 10 clears 0x20 in byte 1.
                if (c == '1') row[x / 8] &= uint8_t(~(0x80u >> (x % 8)));
            }
        } else {
            if (read_source(source, row, source.row_bytes) != source.row_bytes) {
                source.bits.resize(start);
                return false;
            }
            for (size_t i = 0; i < source.row_bytes; ++i) row[i] = uint8_t(~row[i]);
            // Must follow the inversion, which would otherwise turn these bits into ink.
            row[source.row_bytes - 1] |= paper_tail;
        }
    }
    return true;
}

}  // namespace

const PictureFormat PBM_FORMAT = {"PBM", matches, read_header, read_bitmap};
