// The colours a mode shows its colour indices in: black and white for the
// two-colour modes, black, cyan, magenta and white for four colours, the
// sixteen colours of the PC for the others; 256-colour modes add a grey
// ramp and a colour cube.
#include "platform/graphics/palette.h"

namespace {

const uint32_t pc_colours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace

void mode_palette(const DisplayMode& mode, uint32_t rgb[256])
{
    for (int i = 0; i < 256; ++i)
        rgb[i] = 0;
    if (mode.colours == 2) {
        rgb[1] = 0xFFFFFF;
    } else if (mode.colours == 4) {
        rgb[1] = 0x55FFFF;
        rgb[2] = 0xFF55FF;
        rgb[3] = 0xFFFFFF;
    } else {
        for (int i = 0; i < 16; ++i)
            rgb[i] = pc_colours[i];
        if (mode.colours == 256) {
            for (int i = 0; i < 16; ++i) {
                uint32_t g = static_cast<uint32_t>(i * 255 / 15);
                rgb[16 + i] = g << 16 | g << 8 | g;
            }
            for (int i = 0; i < 216; ++i) {
                uint32_t r = (i / 36) * 51, g = (i / 6 % 6) * 51, b = (i % 6) * 51;
                rgb[32 + i] = r << 16 | g << 8 | b;
            }
            for (int i = 248; i < 256; ++i)
                rgb[i] = 0xFFFFFF;
        }
    }
}
