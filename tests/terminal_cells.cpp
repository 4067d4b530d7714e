// Test helper: where the terminal monitor places a saved picture, ink black
// on white paper, the ink taken as colour INK, as a kitty or sixel picture.
// Usage: terminal_cells PICTURE.ppm MODE COLS ROWS CELL_WIDTH CELL_HEIGHT INK WAY
// prints "layout COL ROW COLS ROWS WIDTH HEIGHT", in cells and pixels.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/palette.h"
#include "platform/monitor/terminal_picture.h"

int main(int argc, char** argv)
{
    if (argc != 9) {
        std::fprintf(stderr, "usage: terminal_cells PICTURE.ppm MODE COLS ROWS CELL_WIDTH CELL_HEIGHT INK kitty|sixel\n");
        return 2;
    }
    const DisplayMode* mode = find_display_mode(argv[2]);
    FILE* f = std::fopen(argv[1], "rb");
    int width = 0, height = 0, depth = 0;
    if (!mode || !f || std::fscanf(f, "P6 %d %d %d", &width, &height, &depth) != 3 || depth != 255) {
        std::fprintf(stderr, "terminal_cells: %s: not a PPM picture, or unknown mode %s\n", argv[1], argv[2]);
        return 1;
    }
    std::fgetc(f);
    const int ink = std::atoi(argv[7]);
    uint32_t palette[256];
    mode_palette(*mode, palette);
    Framebuffer fb;
    fb.width = width;
    fb.height = height;
    fb.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = height - 1; y >= 0; --y)  // the file's top row is the screen's top
        for (int x = 0; x < width; ++x) {
            int r = std::fgetc(f), g = std::fgetc(f), b = std::fgetc(f);
            bool paper = r == 255 && g == 255 && b == 255;
            fb.pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(paper ? 0 : ink);
        }
    TerminalGeometry g;
    g.cols = std::atoi(argv[3]);
    g.rows = std::atoi(argv[4]);
    g.cell_width = std::atoi(argv[5]);
    g.cell_height = std::atoi(argv[6]);
    const std::string way = argv[8];
    PictureLayout s = picture_layout(way == "kitty" ? TerminalGraphics::kitty : TerminalGraphics::sixel, g);
    std::printf("layout %d %d %d %d %d %d\n", s.col, s.row, s.cols, s.rows, s.width, s.height);
    return 0;
}
