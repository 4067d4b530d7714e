// The PNG reader: the picture's grey (and alpha) from the PNG module, laid on
// white paper and turned to bits as its rows arrive, so that memory grows
// with the rows the file really holds.
#include "printer/png_reader.h"

#include <cstring>
#include <string>

#include "platform/png/png_read.h"

namespace {

// Recognises a PNG by its signature, has libpng reduce the pixels to one grey byte, with an alpha
// byte where there is transparency, and turns these into paper and ink bits. The PngState kept in
// the source carries libpng's structures from the header step to the bitmap step, so the header
// must have been read successfully first. An error inside libpng goes to on_error, which keeps the
// text and jumps back into read_info or read_rows; these return false and their callers set the
// reason.
constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct PngState : PictureSource::State {
    explicit PngState(PictureSource& source)
        : reader([&source](uint8_t* bytes, size_t n) { return read_source(source, bytes, n); }, sizeof SIGNATURE)
    {
    }
    PngReader reader;
    PngHeader header;
    size_t rows_ready = 0;  // rows of the bitmap given room, each paper until its pixels arrive
    std::string too_large;  // why the file cannot hold the picture it declares
};

bool matches(const uint8_t* prefix, size_t length)
{
    // The length must be the full eight, so a file shorter than the signature never matches.
    return length == sizeof SIGNATURE && std::memcmp(prefix, SIGNATURE, sizeof SIGNATURE) == 0;
}

bool read_header(PictureSource& source)
{
    source.prefix_used = source.prefix_length;  // the signature, already read
    auto state = std::make_unique<PngState>(source);
    PngState& s = *state;
    source.state = std::move(state);
    if (!s.reader.read_header(s.header)) {
        source.reason = s.reader.reason().empty() ? "it is too short to be a picture" : s.reader.reason();
        return false;
    }
    source.width = s.header.width;
    source.height = s.header.height;
    source.row_bytes = (source.width + 7) / 8;
    // A regular file too short for the picture it declares is refused before
    // any room is made for that picture.
    const size_t left = source_bytes_left(source);
    const size_t least = png_least_file_bytes(s.header);
    if (left != SIZE_MAX && left < least) {
        const long position = std::ftell(source.file);
        s.too_large = "it declares a picture of " + std::to_string(source.width) + " x " +
                      std::to_string(source.height) + " pixels, more than its " +
                      std::to_string(size_t(position < 0 ? 0 : position) + left) + " bytes can hold";
    }
    return true;
}

// Grey (and alpha) to bits: over white paper, 128 and above is paper. The
// row starts as paper and each pixel comes once, so only ink is marked.
void to_bits(const PngRowPiece& piece, size_t channels, uint8_t* row)
{
    const uint8_t* grey = piece.pixels;
    for (size_t i = 0, x = piece.first_x; i < piece.count; ++i, x += piece.x_step, grey += channels) {
        unsigned value = grey[0];
        if (channels == 2) value = (value * grey[1] + 255u * (255u - grey[1])) / 255u;
        if (value < 128) row[x / 8] &= uint8_t(~(0x80u >> (x % 8)));
    }
}

bool read_bitmap(PictureSource& source)
{
    PngState& s = static_cast<PngState&>(*source.state);
    if (!s.too_large.empty()) {
        source.reason = s.too_large;
        return false;
    }
    auto take = [&](const PngRowPiece& piece) {
        if (piece.y >= s.rows_ready) {
            grow_bitmap(source, (piece.y + 1) * source.row_bytes);
            std::memset(source.bits.data() + s.rows_ready * source.row_bytes, 0xFF,
                        (piece.y + 1 - s.rows_ready) * source.row_bytes);
            s.rows_ready = piece.y + 1;
        }
        to_bits(piece, s.header.channels, source.bits.data() + piece.y * source.row_bytes);
    };
    if (!s.reader.read_rows(take)) {
        source.reason = s.reader.reason();
        return false;
    }
    return true;
}

}  // namespace

const PictureFormat PNG_FORMAT = {"PNG", matches, read_header, read_bitmap};
