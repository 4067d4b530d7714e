// Writing a preview page through the PNG module.
#include "printer/preview_png.h"

#include "platform/png/png_write.h"

bool write_preview_png(FILE* file, const PreviewPage& page, std::string& reason)
{
    PngPicture picture;
    picture.width = page.width;
    picture.height = page.height;
    picture.x_dpi = page.x_dpi;
    picture.y_dpi = page.y_dpi;
    picture.row = [&](size_t y, uint8_t* row) {
        // Rows below the last one painted are paper.
        const uint8_t* ink = y < page.rows() ? page.ink.data() + y * page.stride : nullptr;
        for (size_t i = 0; i < page.stride; ++i) row[i] = ink ? uint8_t(~ink[i]) : 0xFF;
    };
    return write_png(file, picture, reason);
}
