// Writing a preview page through the PNG module.
#include "printer/preview_png.h"

#include <cstring>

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
        // (The stride in a local: the stores through row could alias it.)
        const size_t stride = page.stride;
        if (y >= page.rows()) {
            std::memset(row, 0xFF, stride);
            return;
        }
        const uint8_t* ink = page.ink.data() + y * stride;
        for (size_t i = 0; i < stride; ++i) row[i] = uint8_t(~ink[i]);
    };
    return write_png(file, picture, reason);
}
