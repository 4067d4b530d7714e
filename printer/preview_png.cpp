// Writing the preview page through libpng.
#include "printer/preview_png.h"

#include <png.h>

#include <vector>

namespace {

// Writes the page as a one-bit grey PNG, a row at a time through one buffer. That buffer belongs
// to write_preview_png, outside the function libpng may jump back into, so its destructor still
// runs after an error. The final flush brings out write errors that buffering had held back.
constexpr double METRES_PER_INCH = 0.0254;

// Kept free of C++ objects: libpng reports errors by longjmp back here.
bool write_rows(FILE* file, const PreviewPage* page, uint8_t* row)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // Both pointers are set before setjmp and not changed by this function afterwards, so they can
    // still be destroyed when an error jumps back here.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(page->width), png_uint_32(page->height), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Rounded to the nearest whole number: 72 dpi is 2834.6 pixels a metre, recorded as 2835.
    png_set_pHYs(png, info, png_uint_32(page->x_dpi / METRES_PER_INCH + 0.5),
                 png_uint_32(page->y_dpi / METRES_PER_INCH + 0.5), PNG_RESOLUTION_METER);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    for (size_t y = 0; y < page->height; ++y) {
        const uint8_t* ink = page->ink.data() + y * page->stride;
        // In the page 1 is ink, but in a grey PNG 0 is black.
        for (size_t i = 0; i < page->stride; ++i) row[i] = uint8_t(~ink[i]);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_preview_png(FILE* file, const PreviewPage& page)
{
    std::vector<uint8_t> row(page.stride);
    return write_rows(file, &page, row.data()) && std::fflush(file) == 0 && !std::ferror(file);
}
