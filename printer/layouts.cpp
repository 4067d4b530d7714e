// The three print layouts and the bytes common to every band.
//
// Bands are built where they are sent: a block of whole bands, each framed
// by its margin, graphics command and line end, lies in one buffer in the
// order the printer gets its bytes, and goes to the stream in one piece (of
// STREAM_BLOCK bytes or more, which the sink takes without a copy). The
// kernels store each band's data straight into its place in the block.
#include "printer/layouts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "printer/band_kernels.h"

namespace {

constexpr uint8_t ESC = 0x1B;

// 0x1A is the end-of-file mark of DOS character devices, so it is never sent
// as a data byte: it goes out as 0x0A, dropping one dot of that column. Every
// producer of band data applies it (the kernels as they store).
inline uint8_t fixed_1a(uint8_t byte) { return byte == 0x1A ? uint8_t(0x0A) : byte; }

size_t margin_of(const PrintSettings& settings)
{
    return settings.margin_spaces > 0 ? size_t(settings.margin_spaces) : 0;
}

// A band whose data one graphics command carries: margin spaces, command and
// count (head), the data, carriage return and line feed (tail).
struct BandFrame {
    size_t head = 0, data = 0, tail = 0;
    size_t length() const { return head + data + tail; }
};

BandFrame band_frame(const PrintSettings& settings, size_t command_length, size_t columns, size_t bytes_per_column)
{
    return {margin_of(settings) + command_length + 2, columns * bytes_per_column, settings.line_feed ? 2u : 1u};
}

// Writes the head and tail of the band at out around its data.
void frame_band(const PrintSettings& settings, const BandFrame& frame, const uint8_t* command, size_t command_length,
                size_t columns, uint8_t* out)
{
    const size_t margin = margin_of(settings);
    std::memset(out, ' ', margin);
    std::memcpy(out + margin, command, command_length);
    out[margin + command_length] = uint8_t(columns & 0xFF);
    out[margin + command_length + 1] = uint8_t(columns >> 8);
    uint8_t* tail = out + frame.head + frame.data;
    tail[0] = 0x0D;
    if (settings.line_feed) tail[1] = 0x0A;
}

// As many whole bands as make up one block the sink takes without a copy.
size_t bands_per_block(const BandFrame& frame, size_t bands)
{
    return std::max<size_t>(1, std::min(bands, (STREAM_BLOCK + frame.length() - 1) / frame.length()));
}

void send_setup(const PrintSettings& settings, PrinterStream& stream)
{
    const uint8_t spacing[] = {ESC, 'A', uint8_t(settings.line_spacing & 0xFF)};
    put_bytes(stream, spacing, sizeof spacing);
    if (settings.esc2_after_spacing) {
        const uint8_t esc2[] = {ESC, '2'};
        put_bytes(stream, esc2, sizeof esc2);
    }
    const uint8_t esc_o[] = {ESC, 'O'};
    put_bytes(stream, esc_o, sizeof esc_o);
}

// One band: margin, graphics command(s) holding the data, CR and LF. A band
// wider than one command's count is continued by further commands on the line.
void send_band(const PrintSettings& settings, PrinterStream& stream, const uint8_t* command,
               size_t command_length, size_t columns, size_t bytes_per_column, const uint8_t* data)
{
    static const std::vector<uint8_t> spaces(32767, ' ');
    if (settings.margin_spaces > 0) put_bytes(stream, spaces.data(), size_t(settings.margin_spaces));
    do {
        size_t part = columns < MAX_GRAPHICS_COLUMNS ? columns : MAX_GRAPHICS_COLUMNS;
        put_bytes(stream, command, command_length);
        const uint8_t count[] = {uint8_t(part & 0xFF), uint8_t(part >> 8)};
        put_bytes(stream, count, sizeof count);
        put_bytes(stream, data, part * bytes_per_column);
        data += part * bytes_per_column;
        columns -= part;
    } while (columns > 0);
    put_byte(stream, 0x0D);
    if (settings.line_feed) put_byte(stream, 0x0A);
}

void send_upright(const PrintSettings& settings, const MspPicture& p, PrinterStream& stream)
{
    const uint8_t command[] = {ESC, 'L'};
    const size_t columns = 8 * p.row_bytes;  // at most 8 * 8191: one command
    const BandFrame frame = band_frame(settings, sizeof command, columns, 1);
    const size_t bands = (p.height + 7) / 8;
    const size_t per_block = bands_per_block(frame, bands);
    std::vector<uint8_t> block(per_block * frame.length());
    const std::vector<uint8_t> paper(p.row_bytes, 0xFF);  // rows below the picture
    for (size_t first = 0; first < bands; first += per_block) {
        const size_t count = std::min(per_block, bands - first);
        for (size_t b = 0; b < count; ++b) {
            const size_t r = 8 * (first + b);
            const uint8_t* rows[8];
            for (size_t j = 0; j < 8; ++j) rows[j] = r + j < p.height ? p.bits + (r + j) * p.row_bytes : paper.data();
            uint8_t* out = block.data() + b * frame.length();
            frame_band(settings, frame, command, sizeof command, columns, out);
            upright_columns(rows, p.row_bytes, out + frame.head);
        }
        put_bytes(stream, block.data(), count * frame.length());
    }
}

// Both turned layouts: a band is GROUP byte columns wide (1 or 3), from the
// bottom row of the picture to the top, each printer column sent REPEAT times
// (2, or 1 in single density). The bands of a whole stretch of each row (a
// tile: 64 one-byte bands, a cache line of each row, through 16 x 16 byte
// transposes on blocks of rows; or 32 three-byte bands, sixteen at a time
// from three such transposes) are built in one pass over the rows, so that
// the bytes fetched are used while they are at hand.
template <size_t GROUP>
constexpr size_t TILE = GROUP == 1 ? 64 : 32;

// The data of count bands from byte column first on, band b's at bands + b *
// stride. A three-byte column may be stored as eight bytes: up to five bytes
// past a band's data are overwritten.
template <size_t GROUP, size_t REPEAT>
void build_turned_tile(const MspPicture& p, size_t first, size_t count, uint8_t* bands, size_t stride)
{
    constexpr size_t ROW_BLOCK = 64;
    const size_t width = p.row_bytes - first;  // byte columns from here to the right edge
    size_t fast = 0;  // bands built by the fast path; the rest one byte at a time
    if (GROUP == 1) {
        fast = count / 16 * 16;
        for (size_t r = 0; r < p.height; r += ROW_BLOCK) {
            const size_t end = std::min(p.height, r + ROW_BLOCK);
            size_t b = 0;
            for (; b + 64 <= fast; b += 64)
                turned_bands_64(p.bits, p.row_bytes, p.height, first + b, r, end, REPEAT, bands + b * stride, stride);
            for (; b < fast; b += 16)
                turned_bands_16(p.bits, p.row_bytes, p.height, first + b, r, end, REPEAT, bands + b * stride, stride);
        }
    } else {
        // Sixteen bands at a time while all three bytes of each are in the
        // picture, then the others of those three bytes (twice) stored as eight.
        const size_t whole = std::min(count, width / 3);
        fast = whole / 16 * 16;
        for (size_t r = 0; r < p.height; r += ROW_BLOCK)
            for (size_t b = 0; b < fast; b += 16)
                turned24_bands_16(p.bits, p.row_bytes, p.height, first + 3 * b, r, std::min(p.height, r + ROW_BLOCK),
                                  REPEAT, bands + b * stride, stride);
        if (fast < whole) {
            for (size_t r = 0; r < p.height; ++r) {
                const uint8_t* row = p.bits + (p.height - 1 - r) * p.row_bytes + first;
                for (size_t b = fast; b < whole; ++b) {
                    const uint8_t* d = row + 3 * b;
                    uint64_t column = uint64_t(fixed_1a(uint8_t(~d[0]))) | uint64_t(fixed_1a(uint8_t(~d[1]))) << 8 |
                                      uint64_t(fixed_1a(uint8_t(~d[2]))) << 16;
                    if (REPEAT == 2) column |= column << 24;
                    std::memcpy(bands + b * stride + r * REPEAT * 3, &column, 8);
                }
            }
        }
        fast = whole;
    }
    if (fast < count) {
        for (size_t r = 0; r < p.height; ++r) {
            const uint8_t* row = p.bits + (p.height - 1 - r) * p.row_bytes + first;
            for (size_t b = fast; b < count; ++b) {
                uint8_t column[GROUP];
                for (size_t g = 0; g < GROUP; ++g)
                    column[g] = b * GROUP + g < width ? fixed_1a(uint8_t(~row[b * GROUP + g])) : uint8_t(0);
                uint8_t* out = bands + b * stride + r * REPEAT * GROUP;
                for (size_t t = 0; t < REPEAT; ++t)
                    for (size_t g = 0; g < GROUP; ++g) *out++ = column[g];
            }
        }
    }
}

// The tiles from left to right: the byte columns of each, and how many bands
// they make. One-byte tiles start on a cache line of the rows where every row
// starts at the same place in its line, so that each tile reads whole lines.
template <size_t GROUP, class Each>
void for_each_tile(const MspPicture& p, Each each)
{
    size_t width = TILE<GROUP> * GROUP;
    if (GROUP == 1 && p.row_bytes % 64 == 0) {
        const size_t lead = (64 - reinterpret_cast<uintptr_t>(p.bits) % 64) % width;
        if (lead != 0) width = lead;
    }
    for (size_t first = 0; first < p.row_bytes; first += width, width = TILE<GROUP> * GROUP)
        each(first, (std::min(width, p.row_bytes - first) + GROUP - 1) / GROUP);
}

template <size_t GROUP, size_t REPEAT>
void send_turned_bands(const PrintSettings& settings, const MspPicture& p, PrinterStream& stream,
                       const uint8_t (&command)[3])
{
    const size_t columns = p.height * REPEAT;
    const size_t tile = std::min(TILE<GROUP>, (p.row_bytes + GROUP - 1) / GROUP);
    if (columns <= MAX_GRAPHICS_COLUMNS) {
        // A tile of bands at a time, framed in place; eight bytes of slack
        // take what the last band's data may overwrite.
        const BandFrame frame = band_frame(settings, sizeof command, columns, GROUP);
        std::vector<uint8_t> block(tile * frame.length() + 8);
        for_each_tile<GROUP>(p, [&](size_t first, size_t count) {
            build_turned_tile<GROUP, REPEAT>(p, first, count, block.data() + frame.head, frame.length());
            for (size_t b = 0; b < count; ++b)
                frame_band(settings, frame, command, sizeof command, columns, block.data() + b * frame.length());
            put_bytes(stream, block.data(), count * frame.length());
        });
        return;
    }
    // Bands longer than one command's count: built apart, then sent in parts.
    // Bands lie stride apart, with slack, a cache line more than a whole
    // number of lines: bands a power of two apart would meet in the same few
    // cache sets.
    const size_t band_bytes = columns * GROUP;
    const size_t stride = (band_bytes + 8 + 63) / 64 * 64 + 64;
    std::vector<uint8_t> bands(tile * stride);
    for_each_tile<GROUP>(p, [&](size_t first, size_t count) {
        build_turned_tile<GROUP, REPEAT>(p, first, count, bands.data(), stride);
        for (size_t b = 0; b < count; ++b)
            send_band(settings, stream, command, sizeof command, columns, GROUP, bands.data() + b * stride);
    });
}

template <size_t GROUP>
void send_turned(const PrintSettings& settings, const MspPicture& p, PrinterStream& stream,
                 uint8_t single_mode, uint8_t double_mode)
{
    if (settings.single_density)
        send_turned_bands<GROUP, 1>(settings, p, stream, {ESC, '*', single_mode});
    else
        send_turned_bands<GROUP, 2>(settings, p, stream, {ESC, '*', double_mode});
}

}  // namespace

void transpose_8x8(const uint8_t rows[8], uint8_t columns[8])
{
    uint64_t x = 0;
    for (int j = 0; j < 8; ++j) x = x << 8 | rows[j];
    uint64_t t;
    t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
    x ^= t ^ (t << 28);
    for (int k = 0; k < 8; ++k) columns[k] = uint8_t(x >> (56 - 8 * k));
}

void send_picture(const PrintSettings& settings, const MspPicture& picture, PrinterStream& stream)
{
    send_setup(settings, stream);
    if (settings.rotate_24dot)
        send_turned<3>(settings, picture, stream, 39, 40);
    else if (settings.rotate_8dot)
        send_turned<1>(settings, picture, stream, 0, 1);
    else
        send_upright(settings, picture, stream);
}
