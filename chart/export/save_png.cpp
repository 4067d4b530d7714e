// The PNG form of the saved screen, through libpng.
#include "chart/export/save_png.h"

#include <png.h>
#include <vector>

#include "chart/export/screen_rows.h"

namespace {

// Kept free of C++ objects: libpng reports errors by longjmp back here.
bool write_png_rows(FILE* file, int width, int height, uint8_t* row, size_t row_bytes)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = height - 1; y >= 0; --y) {
        read_screen_row(y, row, row_bytes);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_screen_png(FILE* file)
{
    const int width = screen_width();
    const int height = screen_height();
    // Greyscale at one bit a pixel: 1 is white, as in the screen rows.
    std::vector<uint8_t> row(size_t(width + 7) / 8);
    return write_png_rows(file, width, height, row.data(), row.size());
}
