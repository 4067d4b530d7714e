// The PNG writer, through libpng loaded on demand.
#include "platform/png/png_write.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/png/png_call.h"
#include "platform/png/png_limits.h"

namespace {

constexpr double METRES_PER_INCH = 0.0254;

struct Writing : PngCall {
    FILE* file = nullptr;
    const PngPicture* picture = nullptr;
    uint8_t* row = nullptr;
};

void write_bytes(png_structp png, png_bytep data, size_t length)
{
    auto* w = static_cast<Writing*>(png_library()->get_io_ptr(png));
    if (std::fwrite(data, 1, length, w->file) != length) {
        w->system_error = errno ? errno : EIO;
        w->png->error(png, "Write Error");
    }
}

void flush_file(png_structp png)
{
    auto* w = static_cast<Writing*>(png_library()->get_io_ptr(png));
    if (std::fflush(w->file) != 0) {
        w->system_error = errno ? errno : EIO;
        w->png->error(png, "Write Error");
    }
}

// Kept free of C++ objects: libpng's errors come back here by longjmp.
bool write_rows(Writing* w, png_structp png, png_infop info)
{
    if (setjmp(w->jump)) return false;
    const PngLibrary* lib = w->png;
    const PngPicture* p = w->picture;
    lib->set_write_fn(png, w, write_bytes, flush_file);
    lib->set_user_limits(png, PNG_MAX_SIDE, PNG_MAX_SIDE);
    lib->set_IHDR(png, info, png_uint_32(p->width), png_uint_32(p->height), 1, PNG_COLOR_TYPE_GRAY,
                  PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (p->x_dpi > 0 && p->y_dpi > 0)
        lib->set_pHYs(png, info, png_uint_32(p->x_dpi / METRES_PER_INCH + 0.5),
                      png_uint_32(p->y_dpi / METRES_PER_INCH + 0.5), PNG_RESOLUTION_METER);
    // A fast zlib level: on long runs of paper, the default level takes
    // about four times as long for a file only a third smaller.
    lib->set_compression_level(png, 3);
    lib->write_info(png, info);
    for (size_t y = 0; y < p->height; ++y) {
        p->row(y, w->row);
        lib->write_row(png, w->row);
    }
    lib->write_end(png, nullptr);
    return true;
}

}  // namespace

bool write_png(FILE* file, const PngPicture& picture, std::string& reason)
{
    Writing w;
    w.png = png_library();
    if (!w.png) {
        reason = PNG_LIBRARY_MISSING;
        return false;
    }
    std::vector<uint8_t> row((picture.width + 7) / 8);
    w.file = file;
    w.picture = &picture;
    w.row = row.data();
    png_structp png = w.png->create_write_struct(PNG_LIBPNG_VER_STRING, &w, png_call_error, png_call_warning);
    png_infop info = png ? w.png->create_info_struct(png) : nullptr;
    bool written = info && write_rows(&w, png, info);
    if (png) w.png->destroy_write_struct(&png, &info);
    if (written && std::fflush(file) != 0) w.system_error = errno ? errno : EIO;
    if (written && w.system_error == 0) return true;
    if (w.system_error) {
        reason = std::strerror(w.system_error);
        errno = w.system_error;
    } else {
        reason = w.error[0] ? w.error : "libpng could not make the picture";
    }
    return false;
}
