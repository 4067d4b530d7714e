// The PNG form of the saved screen, through the PNG module.
#include "chart/export/save_png.h"

#include "chart/export/screen_rows.h"
#include "platform/png/png_write.h"

bool write_screen_png(FILE* file, std::string& reason)
{
    PngPicture picture;
    picture.width = size_t(screen_width());
    picture.height = size_t(screen_height());
    // Greyscale at one bit a pixel: 1 is white, as in the screen rows; the
    // top row (screen y grows upward) first.
    const size_t row_bytes = (picture.width + 7) / 8;
    picture.row = [&](size_t y, uint8_t* row) { read_screen_row(int(picture.height - 1 - y), row, row_bytes); };
    return write_png(file, picture, reason);
}
