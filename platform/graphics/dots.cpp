// Single pixels and filled boxes.
#include <cstring>

#include "platform/graphics/graphics.h"
#include "platform/graphics/raster.h"

// Writes bytes straight into the framebuffer, replacing or exclusive-oring them with a colour
// first cut to the mode's bits. Dots off the screen are dropped and boxes are clipped before a
// pixel address is taken.
void draw_dot(int colour, int mode, int, int x, int y)
{
    if (screen_rect().contains(x, y))
        put_pixel(pixel_address(x, y), device_colour(colour), is_xor(mode));
}

int read_dot(int x, int y)
{
    if (!screen_rect().contains(x, y))
        return 0;
    return *pixel_address(x, y);
}

void fill_box(int colour, int mode, int, const GBox& box)
{
    ClipRect r = screen_clip(box);
    if (r.empty())
        return;
    uint8_t c = device_colour(colour);
    // Both ends count: x 10 to 12 gives 3 bytes. Empty boxes have already returned, so this is at
    // least 1.
    size_t row_bytes = static_cast<size_t>(r.x2 - r.x1 + 1);
    if (is_xor(mode)) {
        for (int y = r.y1; y <= r.y2; ++y) {
            uint8_t* p = pixel_address(r.x1, y);
            for (size_t i = 0; i < row_bytes; ++i)
                p[i] ^= c;
        }
    } else if (static_cast<int>(row_bytes) == framebuffer.width) {
        // Whole rows lie next to each other: one run.
        std::memset(pixel_address(0, r.y1), c, row_bytes * (r.y2 - r.y1 + 1));
    } else {
        for (int y = r.y1; y <= r.y2; ++y)
            std::memset(pixel_address(r.x1, y), c, row_bytes);
    }
}
