// Where the screen's picture sits in a terminal, and the picture scaled to it.
#include <algorithm>

#include "platform/monitor/terminal_picture.h"

PictureLayout picture_layout(TerminalGraphics graphics, const TerminalGeometry& g)
{
    PictureLayout p;
    const int cw = g.cell_width > 0 ? g.cell_width : 8;
    const int ch = g.cell_height > 0 ? g.cell_height : 16;
    // Sixel leaves the bottom row free: a picture that reaches it scrolls
    // the terminal.
    const int rows = std::max(1, graphics == TerminalGraphics::sixel ? g.rows - 1 : g.rows);
    const int cols = std::max(1, g.cols);
    long width = static_cast<long>(cols) * cw, height = static_cast<long>(rows) * ch;
    if (graphics != TerminalGraphics::symbols) {
        if (g.max_width > 0)
            width = std::min<long>(width, g.max_width / cw * cw);
        if (g.max_height > 0)
            height = std::min<long>(height, g.max_height / ch * ch);
    }
    // The screen is 4:3, as the window shows it, whatever its pixel count.
    if (width * 3 >= height * 4)
        width = height * 4 / 3;
    else
        height = width * 3 / 4;
    // Sixels come in bands of six pixel rows: the picture ends on one.
    if (graphics == TerminalGraphics::sixel && height >= 6 &&
        height > (height + ch - 1) / ch * ch / 6 * 6) {
        height = (height + ch - 1) / ch * ch / 6 * 6;
        width = height * 4 / 3;
    }
    width = std::max(1L, width);
    height = std::max(1L, height);
    p.cols = static_cast<int>((width + cw - 1) / cw);
    p.rows = static_cast<int>((height + ch - 1) / ch);
    p.col = (cols - p.cols) / 2;
    p.row = 0;
    if (graphics == TerminalGraphics::symbols) {
        p.sample_width = p.sample_height = 8;
        p.width = static_cast<int>(width * 8 / cw);
        p.height = static_cast<int>(height * 8 / ch);
    } else {
        p.sample_width = cw;
        p.sample_height = ch;
        p.width = static_cast<int>(width);
        p.height = static_cast<int>(height);
    }
    return p;
}

void scale_picture(const Framebuffer& fb, const PictureLayout& p, std::vector<uint8_t>& canvas)
{
    const int cw = p.canvas_width(), chh = p.canvas_height();
    canvas.assign(static_cast<size_t>(cw) * chh, 0);
    if (fb.width <= 0 || fb.height <= 0 || p.width <= 0 || p.height <= 0)
        return;
    std::vector<int> column(p.width);
    for (int x = 0; x < p.width; ++x)
        column[x] = static_cast<int>(static_cast<long>(x) * fb.width / p.width);
    const int shown = std::min(p.height, chh), across = std::min(p.width, cw);
    for (int y = 0; y < shown; ++y) {
        int row = fb.height - 1 - static_cast<int>(static_cast<long>(y) * fb.height / p.height);
        const uint8_t* src = fb.pixels.data() + static_cast<long>(row) * fb.width;
        uint8_t* dst = canvas.data() + static_cast<long>(y) * cw;
        for (int x = 0; x < across; ++x)
            dst[x] = src[column[x]];
    }
}
