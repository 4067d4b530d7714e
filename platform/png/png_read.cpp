// The PNG reader, through libpng loaded on demand.
#include "platform/png/png_read.h"

#include <cerrno>
#include <vector>

#include "platform/png/png_call.h"

namespace {

// The ancillary chunks nothing here uses and that may be large: skipped
// unread, as is every chunk libpng does not know.
const png_byte SKIPPED_CHUNKS[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0";
constexpr int SKIPPED_COUNT = 6;
// The largest ancillary chunk held in memory, and how many are kept.
constexpr png_alloc_size_t CHUNK_MALLOC_MAX = 1 << 20;
constexpr png_uint_32 CHUNK_CACHE_MAX = 128;
// deflate's greatest packing: 258 bytes from about two bits; 1032 is the
// bound zlib gives.
constexpr size_t DEFLATE_MOST_PER_BYTE = 1032;

}  // namespace

struct PngReading : PngCall {
    PngReadBytes read;
    size_t signature_read = 0;
    png_structp png_ptr = nullptr;
    png_infop info = nullptr;
    PngHeader header;
    std::vector<uint8_t> row;
    const std::function<void(const PngRowPiece&)>* take = nullptr;
    ~PngReading()
    {
        if (png_ptr) png->destroy_read_struct(&png_ptr, &info, nullptr);
    }
};

namespace {

void read_bytes(png_structp png, png_bytep data, size_t length)
{
    auto* r = static_cast<PngReading*>(png_library()->get_io_ptr(png));
    errno = 0;
    if (r->read(data, length) != length) {
        r->system_error = errno;
        r->png->error(png, "Read Error");
    }
}

// Kept free of C++ objects: libpng's errors come back here by longjmp.
bool read_info(PngReading* r)
{
    if (setjmp(r->jump)) return false;
    const PngLibrary* lib = r->png;
    png_structp png = r->png_ptr;
    lib->set_read_fn(png, r, read_bytes);
    lib->set_sig_bytes(png, int(r->signature_read));
    lib->set_user_limits(png, PNG_MAX_SIDE, PNG_MAX_SIDE);
    lib->set_chunk_malloc_max(png, CHUNK_MALLOC_MAX);
    lib->set_chunk_cache_max(png, CHUNK_CACHE_MAX);
    lib->set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    lib->set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, SKIPPED_CHUNKS, SKIPPED_COUNT);
    lib->read_info(png, r->info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    lib->get_IHDR(png, r->info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    r->header.width = width;
    r->header.height = height;
    r->header.bit_depth = depth;
    r->header.stored_channels = lib->get_channels(png, r->info);
    r->header.interlaced = interlace != PNG_INTERLACE_NONE;
    lib->set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) lib->set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) lib->set_expand_gray_1_2_4_to_8(png);
    if (lib->get_valid(png, r->info, PNG_INFO_tRNS)) lib->set_tRNS_to_alpha(png);
    if (colour & PNG_COLOR_MASK_COLOR || colour == PNG_COLOR_TYPE_PALETTE) lib->set_rgb_to_gray_fixed(png, 1, -1, -1);
    // No interlace handling: each pass's rows come as they are stored.
    lib->read_update_info(png, r->info);
    r->header.channels = lib->get_channels(png, r->info);
    return true;
}

// Every row of every pass that has pixels; the row buffer is already sized.
bool read_passes(PngReading* r)
{
    if (setjmp(r->jump)) return false;
    const PngLibrary* lib = r->png;
    const size_t width = r->header.width, height = r->header.height;
    const int passes = r->header.interlaced ? 7 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        PngRowPiece piece;
        piece.first_x = r->header.interlaced ? PNG_PASS_START_COL(pass) : 0;
        piece.x_step = r->header.interlaced ? size_t{1} << PNG_PASS_COL_SHIFT(pass) : 1;
        const size_t first_y = r->header.interlaced ? PNG_PASS_START_ROW(pass) : 0;
        const size_t y_step = r->header.interlaced ? size_t{1} << PNG_PASS_ROW_SHIFT(pass) : 1;
        piece.count = r->header.interlaced ? PNG_PASS_COLS(width, pass) : width;
        const size_t rows = r->header.interlaced ? PNG_PASS_ROWS(height, pass) : height;
        if (piece.count == 0 || rows == 0) continue;  // libpng skips empty passes
        piece.pixels = r->row.data();
        for (size_t i = 0; i < rows; ++i) {
            lib->read_row(r->png_ptr, r->row.data(), nullptr);
            piece.y = first_y + i * y_step;
            (*r->take)(piece);
        }
    }
    return true;
}

}  // namespace

PngReader::PngReader(PngReadBytes read, size_t signature_read) : state_(std::make_unique<PngReading>())
{
    state_->read = std::move(read);
    state_->signature_read = signature_read;
}

PngReader::~PngReader() = default;

bool PngReader::read_header(PngHeader& header)
{
    PngReading* r = state_.get();
    r->png = png_library();
    if (!r->png) {
        missing_ = true;
        reason_ = PNG_LIBRARY_MISSING;
        return false;
    }
    r->png_ptr = r->png->create_read_struct(PNG_LIBPNG_VER_STRING, r, png_call_error, png_call_warning);
    if (r->png_ptr) r->info = r->png->create_info_struct(r->png_ptr);
    if (!r->info) {
        reason_ = "out of memory";
        return false;
    }
    if (!read_info(r)) {
        reason_ = r->error;
        if (reason_ == "Read Error") reason_.clear();
        return false;
    }
    if (r->header.channels != 1 && r->header.channels != 2) {
        reason_ = "unexpected colour layout";
        return false;
    }
    header = r->header;
    header_read_ = true;
    return true;
}

bool PngReader::read_rows(const std::function<void(const PngRowPiece&)>& take)
{
    PngReading* r = state_.get();
    if (!header_read_) return false;  // no header, or not one whose rows can be read
    r->row.assign(r->png->get_rowbytes(r->png_ptr, r->info), 0);
    r->take = &take;
    if (read_passes(r)) return true;
    reason_ = r->error;
    if (reason_ == "Read Error") reason_.clear();
    return false;
}

size_t png_least_file_bytes(const PngHeader& h)
{
    // Every row stored has a filter byte and its samples: at least a bit a
    // pixel.
    const size_t bits = size_t(h.bit_depth) * size_t(h.stored_channels);
    const double raw = double(h.height) * (1.0 + (double(h.width) * double(bits) + 7) / 8);
    const double least = raw / DEFLATE_MOST_PER_BYTE;
    return least >= double(SIZE_MAX) ? SIZE_MAX : size_t(least);
}
