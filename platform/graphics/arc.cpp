// Elliptic arcs: the midpoint ellipse, kept where its angle lies in range.
//
// Angles are tenths of a degree, counter-clockwise from the positive x axis,
// measured at the centre to each pixel; the arc runs counter-clockwise from
// start to end, and a span of 3600 or more is the whole ellipse. Every pixel
// is written once, so an arc drawn twice in exclusive-or leaves no trace.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/raster.h"

namespace {

using Wide = __int128;

// Calls visit(x, y) for the ellipse's pixels in the first quadrant.
template <typename Visit>
void quarter_ellipse(long rx, long ry, Visit visit)
{
    if (rx == 0 || ry == 0) {
        for (long x = 0; x <= rx; ++x)
            for (long y = 0; y <= ry; ++y)
                if (x == 0 || y == 0)
                    visit(x, y);
        return;
    }
    const Wide a2 = Wide(rx) * rx, b2 = Wide(ry) * ry;
    long x = 0, y = ry;
    // Region 1, where the slope is below 1; decisions scaled by 4.
    Wide d = 4 * b2 - 4 * a2 * ry + a2;
    while (b2 * x <= a2 * y) {
        visit(x, y);
        if (d < 0) {
            d += 4 * b2 * (2 * x + 3);
        } else {
            d += 4 * b2 * (2 * x + 3) - 8 * a2 * (y - 1);
            --y;
        }
        ++x;
    }
    // Region 2, down to the x axis.
    d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * Wide(y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        visit(x, y);
        if (d > 0) {
            d += 4 * a2 * (3 - 2 * Wide(y));
        } else {
            d += 8 * b2 * (x + 1) + 4 * a2 * (3 - 2 * Wide(y));
            ++x;
        }
        --y;
    }
}

int tenths_of_degree(long dx, long dy)
{
    double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 1800.0 / std::numbers::pi;
    int t = static_cast<int>(std::lround(a));
    return t < 0 ? t + 3600 : t % 3600;
}

}  // namespace

void draw_arc(int colour, int mode, int, int cx, int cy, int rx, int ry, int start,
              int end, const GBox& clip)
{
    ClipRect r = screen_clip(clip);
    if (r.empty())
        return;
    // Radii beyond the 16-bit plane are cut to it: such an ellipse cannot
    // come near the screen anyway except along its flattest stretches.
    long ax = std::min(std::labs(static_cast<long>(rx)), 65535L);
    long ay = std::min(std::labs(static_cast<long>(ry)), 65535L);
    bool whole = static_cast<long>(end) - start >= 3600;
    int s = ((start % 3600) + 3600) % 3600, e = ((end % 3600) + 3600) % 3600;

    std::vector<std::pair<int, int>> points;
    auto keep = [&](long px, long py) {
        if (!r.contains(static_cast<int>(px), static_cast<int>(py)))
            return;
        if (!whole) {
            int t = tenths_of_degree(px - cx, py - cy);
            bool in = s <= e ? (t >= s && t <= e) : (t >= s || t <= e);
            if (!in)
                return;
        }
        points.emplace_back(static_cast<int>(px), static_cast<int>(py));
    };
    auto in_plane = [](long v) { return v >= -200000 && v <= 200000; };
    quarter_ellipse(ax, ay, [&](long x, long y) {
        long px[2] = {cx + x, cx - x}, py[2] = {cy + y, cy - y};
        for (int i = 0; i < (x ? 2 : 1); ++i)
            for (int j = 0; j < (y ? 2 : 1); ++j)
                if (in_plane(px[i]) && in_plane(py[j]))
                    keep(px[i], py[j]);
    });
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    uint8_t c = device_colour(colour);
    bool xor_mode = is_xor(mode);
    for (auto [x, y] : points)
        put_pixel(pixel_address(x, y), c, xor_mode);
}
