// The three print layouts and the bytes common to every band.
//
// Bands are built where they are sent: a block of whole bands, each framed
// by its margin, graphics command and line end, lies in one buffer in the
// order the printer gets its bytes, and goes to the stream in one piece (a
// PieceBuffer's, so that the sink takes its whole blocks without a copy, and
// the last bytes too, since the layout ends the stream). The kernels store
// each band's data straight into its place in the block, so the block is
// never cleared first.
#include "printer/layouts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "printer/band_kernels.h"

namespace {

constexpr uint8_t ESC = 0x1B;

// 0x1A is the end-of-file mark of DOS character devices, so it is never sent
// as a data byte: it goes out as 0x0A, dropping one dot of that column. The
// kernels, which make every data byte, apply it as they store.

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

// The eight rows of band b, from the top; paper below the picture.
void upright_band_rows(const MspPicture& p, size_t band, const uint8_t* paper, const uint8_t* rows[8])
{
    for (size_t j = 0; j < 8; ++j) {
        const size_t r = 8 * band + j;
        rows[j] = r < p.height ? p.bits + r * p.row_bytes : paper;
    }
}

void send_upright(const PrintSettings& settings, const MspPicture& p, PrinterStream& stream)
{
    const uint8_t command[] = {ESC, 'L'};
    const size_t columns = 8 * p.row_bytes;
    const size_t bands = (p.height + 7) / 8;
    if (columns > MAX_GRAPHICS_COLUMNS) {
        // Bands wider than one command's count (a PBM or PNG picture): each
        // built apart, then sent in parts.
        const std::vector<uint8_t> paper(p.row_bytes, 0xFF);
        std::vector<uint8_t> band(columns);
        for (size_t b = 0; b < bands; ++b) {
            const uint8_t* rows[8];
            upright_band_rows(p, b, paper.data(), rows);
            upright_columns(rows, p.row_bytes, band.data());
            send_band(settings, stream, command, sizeof command, columns, 1, band.data());
        }
        return;
    }
    // A block of whole bands at a time, framed in place.
    const BandFrame frame = band_frame(settings, sizeof command, columns, 1);
    const size_t per_block = bands_per_block(frame, bands);
    PieceBuffer block(per_block * frame.length());
    const std::vector<uint8_t> paper(p.row_bytes, 0xFF);  // rows below the picture
    for (size_t first = 0; first < bands; first += per_block) {
        const size_t count = std::min(per_block, bands - first);
        uint8_t* const piece = block.next_piece();
        for (size_t b = 0; b < count; ++b) {
            const uint8_t* rows[8];
            upright_band_rows(p, first + b, paper.data(), rows);
            uint8_t* out = piece + b * frame.length();
            frame_band(settings, frame, command, sizeof command, columns, out);
            upright_columns(rows, p.row_bytes, out + frame.head);
        }
        block.send(stream, count * frame.length());
    }
    block.end_stream(stream);
}

// Both turned layouts: a band is GROUP byte columns wide (1 or 3), from the
// bottom row of the picture to the top, each printer column sent REPEAT times
// (2, or 1 in single density). The bands of a whole stretch of each row (a
// tile: 64 bands, a cache line of each row for one-byte bands and three for
// three-byte ones, through 16 x 16 byte transposes on blocks of rows) are
// built in one pass over the rows, so that the bytes fetched are used while
// they are at hand.
constexpr size_t TILE = 64;

// How many bands a tile has: 64 where their block stays within a budget that
// grows with the picture (a quarter of it, up to 4 MiB), else 32 or 16. A
// small picture's rows are all at hand anyway, and a block larger than it
// needs costs a page fault for every page of it. Three-byte bands keep 32
// where that is within 4 MiB: sixteen of them read a cache line and a half
// of each row, and cost more than the faults they save.
template <size_t GROUP>
size_t tile_bands(size_t band_length, const MspPicture& p)
{
    constexpr size_t MAX_BUDGET = 4 * 1024 * 1024;
    size_t budget = std::clamp<size_t>(p.height * p.row_bytes / 4, 256 * 1024, MAX_BUDGET);
    if (GROUP == 3) budget = std::max(budget, std::min(32 * band_length, MAX_BUDGET));
    size_t bands = TILE;
    while (bands > 16 && bands * band_length > budget) bands /= 2;
    return bands;
}

// The sixteen-band kernel of the layout: bands [0, 16) from byte column
// column, rows [first, last).
template <size_t GROUP>
void bands_16(const uint8_t* bits, size_t row_bytes, size_t height, size_t column, size_t first, size_t last,
              size_t repeat, uint8_t* bands, size_t stride)
{
    if (GROUP == 1)
        turned_bands_16(bits, row_bytes, height, column, first, last, repeat, bands, stride);
    else
        turned24_bands_16(bits, row_bytes, height, column, first, last, repeat, bands, stride);
}

// The last count (fewer than 16) bands of a tile, from byte column first,
// some perhaps past the picture's right edge: a few rows at a time, their
// bytes are copied into a small picture of sixteen bands, padded with paper
// (which prints as nothing), and go through the same kernel; each band's
// part of the data is then copied into place.
template <size_t GROUP, size_t REPEAT>
void build_last_bands(const MspPicture& p, size_t first, size_t count, uint8_t* bands, size_t stride)
{
    constexpr size_t ROWS = 64, WIDTH = 16 * GROUP, PART = ROWS * GROUP * REPEAT;
    uint8_t rows[ROWS * WIDTH];
    uint8_t parts[16 * PART];
    const size_t have = std::min(p.row_bytes - first, count * GROUP);  // bytes in the picture
    for (size_t r = 0; r < p.height; r += ROWS) {
        const size_t n = std::min(ROWS, p.height - r);
        // Row i of the small picture from the bottom is row r + i of the band.
        for (size_t i = 0; i < n; ++i) {
            uint8_t* row = rows + (n - 1 - i) * WIDTH;
            std::memcpy(row, p.bits + (p.height - 1 - (r + i)) * p.row_bytes + first, have);
            std::memset(row + have, 0xFF, WIDTH - have);
        }
        bands_16<GROUP>(rows, WIDTH, n, 0, 0, n, REPEAT, parts, PART);
        for (size_t b = 0; b < count; ++b)
            std::memcpy(bands + b * stride + r * GROUP * REPEAT, parts + b * PART, n * GROUP * REPEAT);
    }
}

// The data of count bands from byte column first on, band b's at bands + b *
// stride.
template <size_t GROUP, size_t REPEAT>
void build_turned_tile(const MspPicture& p, size_t first, size_t count, uint8_t* bands, size_t stride)
{
    constexpr size_t ROW_BLOCK = 64;
    // Bands by sixteen while all their bytes are in the picture.
    const size_t fast = std::min(count, (p.row_bytes - first) / GROUP) / 16 * 16;
    for (size_t r = 0; r < p.height; r += ROW_BLOCK) {
        const size_t end = std::min(p.height, r + ROW_BLOCK);
        size_t b = 0;
        if (GROUP == 1)
            for (; b + 64 <= fast; b += 64)
                turned_bands_64(p.bits, p.row_bytes, p.height, first + b, r, end, REPEAT, bands + b * stride, stride);
        for (; b < fast; b += 16)
            bands_16<GROUP>(p.bits, p.row_bytes, p.height, first + GROUP * b, r, end, REPEAT, bands + b * stride, stride);
    }
    for (size_t b = fast; b < count; b += 16)
        build_last_bands<GROUP, REPEAT>(p, first + GROUP * b, std::min<size_t>(16, count - b), bands + b * stride, stride);
}

// The tiles of tile bands each from left to right: the first byte column of
// each, and how many bands it makes. Where every row starts at the same place
// in its cache line and a tile is a whole number of lines wide, the tiles
// after the first start on a line, so that each reads whole lines.
template <size_t GROUP, class Each>
void for_each_tile(const MspPicture& p, size_t tile, Each each)
{
    const size_t full = tile * GROUP;
    size_t width = full;
    if (p.row_bytes % 64 == 0 && full % 64 == 0) {
        // The first tile: up to the first line, in whole bands.
        size_t lead = (64 - reinterpret_cast<uintptr_t>(p.bits) % 64) % 64;
        while (lead % GROUP != 0) lead += 64;
        if (lead != 0 && lead < full) width = lead;
    }
    for (size_t first = 0; first < p.row_bytes; first += width, width = full)
        each(first, (std::min(width, p.row_bytes - first) + GROUP - 1) / GROUP);
}

template <size_t GROUP, size_t REPEAT>
void send_turned_bands(const PrintSettings& settings, const MspPicture& p, PrinterStream& stream,
                       const uint8_t (&command)[3])
{
    const size_t columns = p.height * REPEAT;
    const size_t all_bands = (p.row_bytes + GROUP - 1) / GROUP;
    if (columns <= MAX_GRAPHICS_COLUMNS) {
        // A tile of bands at a time, framed in place.
        const BandFrame frame = band_frame(settings, sizeof command, columns, GROUP);
        const size_t bands = tile_bands<GROUP>(frame.length(), p);
        PieceBuffer block(std::min(bands, all_bands) * frame.length());
        for_each_tile<GROUP>(p, bands, [&](size_t first, size_t count) {
            uint8_t* const piece = block.next_piece();
            build_turned_tile<GROUP, REPEAT>(p, first, count, piece + frame.head, frame.length());
            for (size_t b = 0; b < count; ++b)
                frame_band(settings, frame, command, sizeof command, columns, piece + b * frame.length());
            block.send(stream, count * frame.length());
        });
        block.end_stream(stream);
        return;
    }
    // Bands longer than one command's count: built apart, then sent in parts.
    // Bands lie stride apart, a cache line more than a whole number of lines:
    // bands a power of two apart would meet in the same few cache sets.
    const size_t band_bytes = columns * GROUP;
    const size_t stride = (band_bytes + 63) / 64 * 64 + 64;
    const size_t tile = tile_bands<GROUP>(stride, p);
    std::vector<uint8_t> bands(std::min(tile, all_bands) * stride);
    for_each_tile<GROUP>(p, tile, [&](size_t first, size_t count) {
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
