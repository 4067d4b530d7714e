// Where the screen's picture sits in a terminal, and the picture scaled to it.
#include <algorithm>

#include "platform/monitor/terminal_picture.h"

TerminalGeometry bounded_geometry(TerminalGeometry g)
{
    g.cols = std::clamp(g.cols, 1, terminal_most_cells);
    g.rows = std::clamp(g.rows, 1, terminal_most_cells);
    g.cell_width = std::clamp(g.cell_width, 0, terminal_most_cell_pixels);
    g.cell_height = std::clamp(g.cell_height, 0, terminal_most_cell_pixels);
    g.max_width = std::clamp(g.max_width, 0, terminal_most_width);
    g.max_height = std::clamp(g.max_height, 0, terminal_most_height);
    return g;
}

PictureLayout picture_layout(TerminalGraphics graphics, const TerminalGeometry& geometry)
{
    PictureLayout p;
    const TerminalGeometry g = bounded_geometry(geometry);
    const int cw = g.cell_width > 0 ? g.cell_width : 8;
    const int ch = g.cell_height > 0 ? g.cell_height : 16;
    // Sixel leaves the bottom row free: a picture that reaches it scrolls
    // the terminal.
    const int rows = std::max(1, graphics == TerminalGraphics::sixel ? g.rows - 1 : g.rows);
    const int cols = std::max(1, g.cols);
    long width = static_cast<long>(cols) * cw, height = static_cast<long>(rows) * ch;
    if (graphics != TerminalGraphics::symbols) {
        // No larger than the terminal takes, nor than any screen shows.
        const long most_width = g.max_width > 0 ? g.max_width : terminal_most_width;
        const long most_height = g.max_height > 0 ? g.max_height : terminal_most_height;
        width = std::min<long>(width, std::max<long>(cw, most_width / cw * cw));
        height = std::min<long>(height, std::max<long>(ch, most_height / ch * ch));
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
    // Canvas column x shows framebuffer columns first .. end - 1 (one,
    // repeated, when the picture is the larger); rows alike, from the top.
    struct Span {
        int first, end;
    };
    auto spans = [](int out, int in) {
        std::vector<Span> s(out);
        for (int i = 0; i < out; ++i) {
            const int first = static_cast<int>(static_cast<long>(i) * in / out);
            const int end = static_cast<int>(static_cast<long>(i + 1) * in / out);
            s[i] = {std::min(first, in - 1), std::clamp(end, first + 1, in)};
        }
        return s;
    };
    const std::vector<Span> col = spans(p.width, fb.width), row = spans(p.height, fb.height);
    const int shown = std::min(p.height, chh), across = std::min(p.width, cw);
    const bool smaller = p.width < fb.width || p.height < fb.height;
    for (int y = 0; y < shown; ++y) {
        uint8_t* dst = canvas.data() + static_cast<long>(y) * cw;
        if (p.width == fb.width && p.height == fb.height) {  // one to one: rows as they are
            std::copy_n(fb.pixels.data() + static_cast<long>(fb.height - 1 - y) * fb.width, across, dst);
            continue;
        }
        if (!smaller) {
            const uint8_t* src = fb.pixels.data() + static_cast<long>(fb.height - 1 - row[y].first) * fb.width;
            for (int x = 0; x < across; ++x)
                dst[x] = src[col[x].first];
            continue;
        }
        // Ink wins: the colour of the last inked pixel of the block, paper
        // only where the whole block is paper.
        for (int sy = row[y].first; sy < row[y].end; ++sy) {
            const uint8_t* src = fb.pixels.data() + static_cast<long>(fb.height - 1 - sy) * fb.width;
            for (int x = 0; x < across; ++x)
                for (int sx = col[x].first; sx < col[x].end; ++sx)
                    if (src[sx])
                        dst[x] = src[sx];
        }
    }
}
