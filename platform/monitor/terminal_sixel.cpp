// The picture in sixels, a band of cell rows at a time, encoded by chafa.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/monitor/chafa_library.h"
#include "platform/monitor/terminal_picture.h"

namespace {

// The sequences chafa writes sixels with, from its table of terminals.
ChafaTermInfo* sixel_terminal()
{
    static ChafaTermInfo* info = [] {
        const gchar* env[] = {"TERM=mlterm", nullptr};
        return chafa_library()->term_db_detect(chafa_library()->term_db_get_default(), const_cast<gchar**>(env));
    }();
    return info;
}

}  // namespace

// A sixel picture is a whole number of six-pixel bands: the canvas rows that
// fit them (the picture itself always does, see picture_layout).
int sixel_height(const PictureLayout& p)
{
    return p.canvas_height() / 6 * 6;
}

void sixel_band(const TerminalPicture& picture, int first_row, int last_row, std::string& out)
{
    const PictureLayout& p = picture.layout;
    const int ch = p.sample_height, bottom = sixel_height(p);
    // From the top of a cell row, down to a multiple of six pixels: the
    // rows below the band are sent again as they are; at the bottom the band
    // starts higher up instead (row 0 always fits).
    auto height_from = [&](int row) {
        int h = std::min((last_row + 1) * ch, bottom) - row * ch;
        return (h + 5) / 6 * 6;
    };
    while (first_row > 0 && first_row * ch + height_from(first_row) > bottom)
        --first_row;
    const int height = std::min(height_from(first_row), bottom - first_row * ch);
    if (height <= 0)
        return;
    const int width = p.canvas_width();
    std::vector<unsigned char> rgb;
    canvas_rgb(picture, first_row * ch, height, rgb);
    ChafaCanvasConfig* config = chafa_library()->canvas_config_new();
    // Cells six pixels high: chafa's picture is then exactly the band.
    chafa_library()->canvas_config_set_geometry(config, p.cols, height / 6);
    chafa_library()->canvas_config_set_cell_geometry(config, p.sample_width, 6);
    chafa_library()->canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS);
    chafa_library()->canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    ChafaCanvas* canvas = chafa_library()->canvas_new(config);
    // The band has the canvas's own size: chafa copies it pixel for pixel.
    chafa_library()->canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb.data(), width, height, width * 3);
    GString* sixels = chafa_library()->canvas_print(canvas, sixel_terminal());
    char move[32];
    std::snprintf(move, sizeof move, "\033[%d;%dH", p.row + first_row + 1, p.col + 1);
    out += move;
    out.append(sixels->str, sixels->len);
    chafa_library()->string_free(sixels, TRUE);
    chafa_library()->canvas_unref(canvas);
    chafa_library()->canvas_config_unref(config);
}
