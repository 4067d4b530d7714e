// Helpers of the drawing operations: clip rectangles cut to the screen, and
// the write of one colour in one write mode.
#pragma once

#include <cstdint>

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"

// An inclusive rectangle inside the framebuffer; empty when x1 > x2 or y1 > y2.
struct ClipRect {
    int x1, y1, x2, y2;
    bool empty() const { return x1 > x2 || y1 > y2; }
    bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

inline ClipRect intersect(const ClipRect& a, const ClipRect& b)
{
    return {a.x1 > b.x1 ? a.x1 : b.x1, a.y1 > b.y1 ? a.y1 : b.y1,
            a.x2 < b.x2 ? a.x2 : b.x2, a.y2 < b.y2 ? a.y2 : b.y2};
}

inline ClipRect screen_rect()
{
    return {0, 0, framebuffer.width - 1, framebuffer.height - 1};
}

// The box cut to the screen.
inline ClipRect screen_clip(const GBox& box)
{
    return intersect({box.x1, box.y1, box.x2, box.y2}, screen_rect());
}

inline uint8_t* pixel_address(int x, int y)
{
    return framebuffer.pixels.data() + static_cast<long>(y) * framebuffer.width + x;
}

// The colour as the device stores it: only the bits its colours have.
inline uint8_t device_colour(int colour)
{
    return static_cast<uint8_t>(colour) & framebuffer.colour_mask;
}

inline bool is_xor(int mode) { return mode == MODE_XOR; }

inline void put_pixel(uint8_t* p, uint8_t colour, bool xor_mode)
{
    *p = xor_mode ? static_cast<uint8_t>(*p ^ colour) : colour;
}
