// Sending the screen's picture to a terminal: the whole of it once, then the
// band of cell rows that changed (kitty, sixel) or the changed cells (symbols).
#include "platform/monitor/terminal_picture.h"

#include <algorithm>
#include <cstring>

namespace {

bool row_changed(const TerminalPicture& picture, int r)
{
    const PictureLayout& p = picture.layout;
    const size_t row_bytes = static_cast<size_t>(p.canvas_width()) * p.sample_height;
    return std::memcmp(picture.canvas.data() + r * row_bytes,
                       picture.shown_canvas.data() + r * row_bytes, row_bytes) != 0;
}

}  // namespace

void picture_start(TerminalPicture& picture, TerminalGraphics graphics,
                   const TerminalGeometry& geometry, const uint32_t palette[256])
{
    picture.graphics = graphics;
    picture.geometry = geometry;
    picture.layout = picture_layout(graphics, geometry);
    std::copy(palette, palette + 256, picture.palette);
    picture.drawn = false;
    picture.shown_canvas.clear();
}

void picture_update(TerminalPicture& picture, const Framebuffer& fb, std::string& out)
{
    if (picture.graphics != TerminalGraphics::kitty && picture.graphics != TerminalGraphics::sixel)
        return;  // the cell screens are drawn from cells (cell_picture.h)
    scale_picture(fb, picture.layout, picture.canvas);
    if (picture.drawn && picture.canvas == picture.shown_canvas)
        return;  // as shown: nothing to send, nothing to work out
    {
        const bool all = !picture.drawn || picture.shown_canvas.size() != picture.canvas.size();
        // Kitty: each changed row's own image; sixel: one band from the
        // first changed row to the last.
        int first = -1, last = -1;
        for (int r = 0; r < picture.layout.rows; ++r) {
            if (!all && !row_changed(picture, r))
                continue;
            if (picture.graphics == TerminalGraphics::kitty)
                kitty_band(picture, r, r, out);
            if (first < 0)
                first = r;
            last = r;
        }
        if (picture.graphics == TerminalGraphics::sixel && first >= 0)
            sixel_band(picture, first, last, out);
    }
    picture.shown_canvas.swap(picture.canvas);
    picture.drawn = true;
}

void canvas_rgb(const TerminalPicture& picture, int first_row, int rows, std::vector<unsigned char>& rgb)
{
    const size_t width = static_cast<size_t>(picture.layout.canvas_width());
    const size_t count = width * static_cast<size_t>(rows);
    rgb.resize(count * 3);
    unsigned char colours[256][3];
    for (int c = 0; c < 256; ++c) {
        colours[c][0] = static_cast<unsigned char>(picture.palette[c] >> 16);
        colours[c][1] = static_cast<unsigned char>(picture.palette[c] >> 8);
        colours[c][2] = static_cast<unsigned char>(picture.palette[c]);
    }
    const uint8_t* src = picture.canvas.data() + static_cast<size_t>(first_row) * width;
    unsigned char* dst = rgb.data();
    for (size_t i = 0; i < count; ++i, dst += 3)
        std::memcpy(dst, colours[src[i]], 3);
}
