// The three print layouts and the bytes common to every band.
#include "printer/layouts.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "printer/band_kernels.h"

namespace {

constexpr uint8_t ESC = 0x1B;

// 0x1A is the end-of-file mark of DOS character devices, so it is never sent
// as a data byte: it goes out as 0x0A, dropping one dot of that column. Every
// producer of band data applies it (the kernels as they store).
inline uint8_t fixed_1a(uint8_t byte) { return byte == 0x1A ? uint8_t(0x0A) : byte; }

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
    std::vector<uint8_t> band(8 * p.row_bytes);
    const std::vector<uint8_t> paper(p.row_bytes, 0xFF);  // rows below the picture
    for (size_t r = 0; r < p.height; r += 8) {
        const uint8_t* rows[8];
        for (size_t j = 0; j < 8; ++j) rows[j] = r + j < p.height ? p.bits + (r + j) * p.row_bytes : paper.data();
        upright_columns(rows, p.row_bytes, band.data());
        send_band(settings, stream, command, sizeof command, band.size(), 1, band.data());
    }
}

// Both turned layouts: a band is GROUP byte columns wide (1 or 3), from the
// bottom row of the picture to the top, each printer column sent REPEAT times
// (2, or 1 in single density). The bands of a whole stretch of each row are
// built in one pass over the rows (TILE of them: 64 one-byte bands, a cache
// line of each row, through 16 x 16 byte transposes on blocks of rows; or 16
// three-byte bands from three such transposes), so that the bytes fetched
// are used while they are at hand.
template <size_t GROUP, size_t REPEAT>
void send_turned_bands(const PrintSettings& settings, const MspPicture& p, PrinterStream& stream,
                       const uint8_t (&command)[3])
{
    constexpr size_t TILE = GROUP == 1 ? 64 : 16;
    constexpr size_t ROW_BLOCK = 64;
    const size_t columns = p.height * REPEAT;
    const size_t band_bytes = columns * GROUP;
    // Bands lie stride apart, with slack (a three-byte column is stored as
    // eight), a cache line more than a whole number of lines: bands a power
    // of two apart would meet in the same few cache sets.
    const size_t stride = (band_bytes + 8 + 63) / 64 * 64 + 64;
    const size_t tile = std::min(TILE, (p.row_bytes + GROUP - 1) / GROUP);
    std::vector<uint8_t> bands(tile * stride);
    for (size_t first = 0; first < p.row_bytes; first += TILE * GROUP) {
        const size_t width = p.row_bytes - first;  // byte columns from here to the right edge
        const size_t count = std::min(TILE, (width + GROUP - 1) / GROUP);
        size_t fast = 0;  // bands built by the fast path; the rest one byte at a time
        if (GROUP == 1) {
            fast = count / 16 * 16;
            for (size_t r = 0; r < p.height; r += ROW_BLOCK) {
                const size_t end = std::min(p.height, r + ROW_BLOCK);
                size_t b = 0;
                for (; b + 64 <= fast; b += 64)
                    turned_bands_64(p.bits, p.row_bytes, p.height, first + b, r, end, REPEAT,
                                    bands.data() + b * stride, stride);
                for (; b < fast; b += 16)
                    turned_bands_16(p.bits, p.row_bytes, p.height, first + b, r, end, REPEAT,
                                    bands.data() + b * stride, stride);
            }
        } else if (count == TILE && width >= 3 * TILE) {
            fast = TILE;
            for (size_t r = 0; r < p.height; r += ROW_BLOCK)
                turned24_bands_16(p.bits, p.row_bytes, p.height, first, r, std::min(p.height, r + ROW_BLOCK), REPEAT,
                                  bands.data(), stride);
        } else {
            fast = std::min(count, width / 3);  // bands with all three bytes in the picture
            for (size_t r = 0; r < p.height; ++r) {
                const uint8_t* row = p.bits + (p.height - 1 - r) * p.row_bytes + first;
                for (size_t b = 0; b < fast; ++b) {
                    // three bytes (twice) stored as eight
                    const uint8_t* d = row + 3 * b;
                    uint64_t column = uint64_t(fixed_1a(uint8_t(~d[0]))) | uint64_t(fixed_1a(uint8_t(~d[1]))) << 8 |
                                      uint64_t(fixed_1a(uint8_t(~d[2]))) << 16;
                    if (REPEAT == 2) column |= column << 24;
                    std::memcpy(bands.data() + b * stride + r * REPEAT * 3, &column, 8);
                }
            }
        }
        if (fast < count) {
            for (size_t r = 0; r < p.height; ++r) {
                const uint8_t* row = p.bits + (p.height - 1 - r) * p.row_bytes + first;
                for (size_t b = fast; b < count; ++b) {
                    uint8_t column[GROUP];
                    for (size_t g = 0; g < GROUP; ++g)
                        column[g] = b * GROUP + g < width ? fixed_1a(uint8_t(~row[b * GROUP + g])) : uint8_t(0);
                    uint8_t* out = bands.data() + b * stride + r * REPEAT * GROUP;
                    for (size_t t = 0; t < REPEAT; ++t)
                        for (size_t g = 0; g < GROUP; ++g) *out++ = column[g];
                }
            }
        }
        for (size_t b = 0; b < count; ++b)
            send_band(settings, stream, command, sizeof command, columns, GROUP, bands.data() + b * stride);
    }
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
