// Flood fill: scanline spans with an explicit stack of seeds.
//
// The region is every pixel 4-connected to the seed that is not of the
// boundary colour. When the fill colour differs from the boundary colour,
// filled pixels do not stop the spread by themselves, so a stamp per pixel
// marks those already taken (the stamps are reused from fill to fill and
// cleared only when their counter wraps).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/raster.h"

namespace {

struct Seed {
    int x, y;
};

std::vector<uint16_t> stamps;
uint16_t stamp = 0;

}  // namespace

void flood_fill(int x, int y, int fill_colour, int boundary_colour)
{
    const ClipRect screen = screen_rect();
    if (!screen.contains(x, y))
        return;
    const uint8_t fill = device_colour(fill_colour);
    const uint8_t boundary = device_colour(boundary_colour);
    if (*pixel_address(x, y) == boundary)
        return;
    const bool stamped = fill != boundary;
    const size_t size = framebuffer.pixels.size();
    if (stamped) {
        if (stamps.size() != size) {
            stamps.assign(size, 0);
            stamp = 0;
        }
        if (++stamp == 0) {
            stamps.assign(size, 0);
            stamp = 1;
        }
    }
    uint8_t* const base = framebuffer.pixels.data();
    const long width = framebuffer.width;
    auto open = [&](long i) {
        return base[i] != boundary && (!stamped || stamps[i] != stamp);
    };

    std::vector<Seed> stack;
    stack.push_back({x, y});
    while (!stack.empty()) {
        Seed s = stack.back();
        stack.pop_back();
        const long row = s.y * width;
        if (!open(row + s.x))
            continue;
        int left = s.x, right = s.x;
        while (left > 0 && open(row + left - 1))
            --left;
        while (right < screen.x2 && open(row + right + 1))
            ++right;
        for (int i = left; i <= right; ++i) {
            base[row + i] = fill;
            if (stamped)
                stamps[row + i] = stamp;
        }
        // One seed for each run of open pixels above and below the span.
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny > screen.y2)
                continue;
            const long nrow = ny * width;
            bool in_run = false;
            for (int i = left; i <= right; ++i) {
                bool o = open(nrow + i);
                if (o && !in_run)
                    stack.push_back({i, ny});
                in_run = o;
            }
        }
    }
}
