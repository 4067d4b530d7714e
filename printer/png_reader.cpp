// The PNG reader: libpng's header, transforms to 8-bit grey (with alpha when
// the file has it), then row by row to bits.
#include "printer/png_reader.h"

#include <png.h>

#include <cstring>
#include <string>

namespace {

// Recognises a PNG by its signature, has libpng reduce the pixels to one grey byte, with an alpha
// byte where there is transparency, and turns these into paper and ink bits. The PngState kept in
// the source carries libpng's structures from the header step to the bitmap step, so the header
// must have been read successfully first. An error inside libpng goes to on_error, which keeps the
// text and jumps back into read_info or read_rows; these return false and their callers set the
// reason.
constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Lives on the heap and is owned by the source, because libpng holds its address as the error
// pointer and it must not move. The destructor also copes with a read struct that was never
// created.
struct PngState : PictureSource::State {
    png_structp png = nullptr;
    png_infop info = nullptr;
    char error[200] = "";
    size_t channels = 1;     // grey, or grey and alpha
    bool interlaced = false;
    ~PngState() override { png_destroy_read_struct(&png, &info, nullptr); }
};

bool matches(const uint8_t* prefix, size_t length)
{
    // The length must be the full eight, so a file shorter than the signature never matches.
    return length == sizeof SIGNATURE && std::memcmp(prefix, SIGNATURE, sizeof SIGNATURE) == 0;
}

void on_error(png_structp png, png_const_charp text)
{
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    // The text is copied, cut to fit, before the jump abandons libpng's stack frames. The handler
    // must not return to libpng, so the jump is its last act.
    std::snprintf(state->error, sizeof state->error, "%s", text);
    png_longjmp(png, 1);
}

// Without a handler of its own, libpng would print warnings on stderr.
void on_warning(png_structp, png_const_charp) {}

// libpng's own words, except for the end of the file, said as for every format.
std::string png_reason(const PngState& state, const char* at_end)
{
    // "Read Error" is what libpng's stdio reader says when it gets fewer bytes than it asked for.
    if (std::strcmp(state.error, "Read Error") == 0 || state.error[0] == '\0') return at_end;
    return state.error;
}

// Kept free of C++ objects: libpng reports errors by longjmp back here.
bool read_info(PngState* state, FILE* file, png_uint_32* width, png_uint_32* height)
{
    if (setjmp(png_jmpbuf(state->png))) return false;
    png_init_io(state->png, file);
    // The signature has already been taken from the file, so libpng must be told not to look for
    // it again.
    png_set_sig_bytes(state->png, sizeof SIGNATURE);
    png_read_info(state->png, state->info);
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(state->png, state->info, width, height, &depth, &colour, &interlace, nullptr, nullptr);
    png_set_strip_16(state->png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(state->png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(state->png);
    // Transparency given by a tRNS chunk becomes an alpha channel, so such a file ends with two
    // channels, not one.
    if (png_get_valid(state->png, state->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(state->png);
    if (colour & PNG_COLOR_MASK_COLOR || colour == PNG_COLOR_TYPE_PALETTE)
        png_set_rgb_to_gray_fixed(state->png, 1, -1, -1);
    state->interlaced = interlace != PNG_INTERLACE_NONE;
    if (state->interlaced) png_set_interlace_handling(state->png);
    // Must follow every transform request: only then does the channel count describe the rows as
    // they will be delivered.
    png_read_update_info(state->png, state->info);
    state->channels = png_get_channels(state->png, state->info);
    return state->channels == 1 || state->channels == 2;
}

// Rows one at a time into row, or (interlaced) the whole image at once.
bool read_rows(PngState* state, png_bytep* rows, png_uint_32 first, png_uint_32 count)
{
    // Set again on each call, because the jump point made in read_info is dead once that function
    // has returned.
    if (setjmp(png_jmpbuf(state->png))) return false;
    if (state->interlaced)
        png_read_image(state->png, rows);
    else
        png_read_rows(state->png, rows + first, nullptr, count);
    return true;
}

bool read_header(PictureSource& source)
{
    auto state = std::make_unique<PngState>();
    PngState* s = state.get();
    source.prefix_used = source.prefix_length;  // the signature, already read
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s, on_error, on_warning);
    if (s->png) s->info = png_create_info_struct(s->png);
    // The source takes ownership before anything is checked, so whatever was created is freed on
    // failure too. If the read struct could not be made, info is still null and the one test below
    // covers both.
    source.state = std::move(state);
    if (s->info == nullptr) return false;
    png_uint_32 width = 0, height = 0;
    if (!read_info(s, source.file, &width, &height)) {
        source.reason = png_reason(*s, "it is too short to be a picture");
        return false;
    }
    source.width = width;
    source.height = height;
    source.row_bytes = (size_t{width} + 7) / 8;
    return true;
}

// Grey (and alpha) to bits: over white paper, 128 and above is paper.
void to_bits(const uint8_t* grey, size_t width, size_t channels, uint8_t* row)
{
    // Starting from all paper leaves the padding bits as paper; the loop only clears bits for ink.
    std::memset(row, 0xFF, (width + 7) / 8);
    for (size_t x = 0; x < width; ++x, grey += channels) {
        unsigned value = grey[0];
        // Blends with white: black at alpha 127 gives 255 * 128 / 255 = 128, still paper, while at
        // alpha 128 it gives 127, ink.
        if (channels == 2) value = (value * grey[1] + 255u * (255u - grey[1])) / 255u;
        if (value < 128) row[x / 8] &= uint8_t(~(0x80u >> (x % 8)));
    }
}

bool read_bitmap(PictureSource& source)
{
    PngState* s = static_cast<PngState*>(source.state.get());
    const size_t line = source.width * s->channels;
    // Interlaced passes spread over the whole picture, so no row is final until all are read and
    // the grey image is held in full.
    if (s->interlaced) {
        std::vector<uint8_t> image(line * source.height);
        std::vector<png_bytep> rows(source.height);
        for (size_t y = 0; y < source.height; ++y) rows[y] = image.data() + y * line;
        if (!read_rows(s, rows.data(), 0, png_uint_32(source.height))) {
            source.reason = png_reason(*s, "");
            return false;
        }
        grow_bitmap(source, source.height * source.row_bytes);
        for (size_t y = 0; y < source.height; ++y)
            to_bits(rows[y], source.width, s->channels, source.bits.data() + y * source.row_bytes);
        return true;
    }
    std::vector<uint8_t> grey(line);
    png_bytep row = grey.data();
    for (size_t y = 0; y < source.height; ++y) {
        if (!read_rows(s, &row, 0, 1)) {
            source.reason = png_reason(*s, "");
            return false;
        }
        // Room for a row is made only once that row has been decoded. The address of bits is taken
        // afterwards, as growing may move it.
        grow_bitmap(source, (y + 1) * source.row_bytes);
        to_bits(grey.data(), source.width, s->channels, source.bits.data() + y * source.row_bytes);
    }
    return true;
}

}  // namespace

const PictureFormat PNG_FORMAT = {"PNG", matches, read_header, read_bitmap};
