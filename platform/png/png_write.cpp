// The PNG writer: the chunks around a zlib stream of the rows, each row
// unfiltered, written through a buffer of one IDAT chunk.
#include "platform/png/png_write.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/png/png_checksums.h"
#include "platform/png/png_limits.h"
#include "platform/png/row_deflate.h"

namespace {

constexpr double METRES_PER_INCH = 0.0254;
constexpr size_t IDAT_BYTES = 64 * 1024;  // the most a chunk of rows holds
constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG's numbers are four bytes, the highest first.
void store32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(value >> (24 - 8 * i));
}

struct Output {
    FILE* file;
    int error = 0;  // errno of the first failed write

    void write(const uint8_t* bytes, size_t count)
    {
        if (error || count == 0) return;
        errno = 0;
        if (std::fwrite(bytes, 1, count, file) != count) error = errno ? errno : EIO;
    }

    // A chunk: its length, type and data, then the CRC of type and data.
    void chunk(const char* type, const uint8_t* data, size_t count)
    {
        uint8_t head[8], tail[4];
        store32(head, uint32_t(count));
        std::memcpy(head + 4, type, 4);
        store32(tail, crc32_update(crc32_update(0, head + 4, 4), data, count));
        write(head, sizeof head);
        write(data, count);
        write(tail, sizeof tail);
    }
};

std::string size_refused(const PngPicture& p)
{
    return "a PNG picture is 1 to " + std::to_string(PNG_MAX_SIDE) + " pixels each way, not " +
           std::to_string(p.width) + " x " + std::to_string(p.height);
}

}  // namespace

bool write_png(FILE* file, const PngPicture& picture, std::string& reason)
{
    if (picture.width == 0 || picture.height == 0 || picture.width > PNG_MAX_SIDE || picture.height > PNG_MAX_SIDE) {
        reason = size_refused(picture);
        errno = EINVAL;
        return false;
    }
    Output out{file};
    out.write(SIGNATURE, sizeof SIGNATURE);
    // 1 bit a pixel, greyscale, deflate, the five filters, no interlace
    uint8_t header[13] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    store32(header, uint32_t(picture.width));
    store32(header + 4, uint32_t(picture.height));
    out.chunk("IHDR", header, sizeof header);
    if (picture.x_dpi > 0 && picture.y_dpi > 0) {
        uint8_t phys[9] = {0, 0, 0, 0, 0, 0, 0, 0, 1};  // the unit: the metre
        store32(phys, uint32_t(picture.x_dpi / METRES_PER_INCH + 0.5));
        store32(phys + 4, uint32_t(picture.y_dpi / METRES_PER_INCH + 0.5));
        out.chunk("pHYs", phys, sizeof phys);
    }

    // Each row is its filter byte (0: none) and its pixels.
    const size_t row_bytes = 1 + (picture.width + 7) / 8;
    RowDeflate deflate(row_bytes);
    const auto flush_chunks = [&](size_t least) {
        while (!out.error && deflate.output_size() >= least && deflate.output_size() > 0) {
            const size_t count = std::min(deflate.output_size(), IDAT_BYTES);
            out.chunk("IDAT", deflate.output(), count);
            deflate.take_output(count);
        }
    };
    for (size_t y = 0; y < picture.height && !out.error; ++y) {
        uint8_t* row = deflate.next_row();
        row[0] = 0;
        picture.row(y, row + 1);
        deflate.add_row();
        flush_chunks(IDAT_BYTES);
    }
    deflate.finish();
    flush_chunks(1);
    out.chunk("IEND", nullptr, 0);
    if (!out.error && std::fflush(file) != 0) out.error = errno ? errno : EIO;
    if (!out.error) return true;
    reason = std::strerror(out.error);
    errno = out.error;
    return false;
}
