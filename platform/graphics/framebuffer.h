// The screen's pixels: one byte, a colour index, per pixel. Row y (0 the
// bottom row) starts at pixels[y * width]. Tests and the monitor read it.
#pragma once

#include <cstdint>
#include <vector>

struct Framebuffer {
    int width = 0;
    int height = 0;
    uint8_t colour_mask = 0;             // colours - 1: bits a pixel can hold
    const unsigned char* font = nullptr; // glyphs of the mode's cell height
    int cell_height = 0;
    std::vector<uint8_t> pixels;
};

extern Framebuffer framebuffer;
