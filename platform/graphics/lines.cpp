// Patterned lines and box outlines, clipped to a box and to the screen.
//
// Pixel k of a line (k = 0 at its start, n at its end, n the longer of the
// two extents) lies k steps along the major axis and m(k) = round(k * B / n)
// steps along the minor one, B the minor extent, halves rounded up:
// m(k) = floor((2kB + n) / 2n). Both are monotonic in k, so the pixels inside
// the clip rectangle are one range of k, worked out before the loop: the loop
// itself never tests a bound, and a clipped line sets exactly the pixels of
// the whole line that fall inside, with the pattern counted from its start.
#include <cstdint>
#include <cstdlib>

#include "platform/graphics/graphics.h"
#include "platform/graphics/raster.h"

namespace {

const uint16_t line_patterns[10] = {
    0xFFFF, 0xFFC0, 0x8888, 0xE4E4, 0xF0F0, 0xFF24, 0xCCCC, 0xAAAA, 0x8080, 0x8000,
};

uint16_t line_pattern(int line_type)
{
    if (line_type < 0 || line_type > 9)
        return line_patterns[0];
    return line_patterns[line_type];
}

int64_t floor_div(int64_t a, int64_t b)  // b > 0
{
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t ceil_div(int64_t a, int64_t b)  // b > 0
{
    return -floor_div(-a, b);
}

// The range of steps k with lo <= start + sign * k <= hi.
void axis_range(int start, int sign, int lo, int hi, int64_t& kmin, int64_t& kmax)
{
    if (sign > 0) {
        kmin = static_cast<int64_t>(lo) - start;
        kmax = static_cast<int64_t>(hi) - start;
    } else {
        kmin = static_cast<int64_t>(start) - hi;
        kmax = static_cast<int64_t>(start) - lo;
    }
}

}  // namespace

// Draws the pixels k_first..k_last (of 0..n) of the line that fall inside r.
void draw_line_steps(uint8_t colour, bool xor_mode, uint16_t pattern,
                     int x1, int y1, int x2, int y2, const ClipRect& r,
                     int64_t k_first, int64_t k_last)
{
    if (r.empty())
        return;
    int dx = x2 - x1, dy = y2 - y1;
    bool x_major = std::abs(dx) >= std::abs(dy);
    int a0 = x_major ? x1 : y1, b0 = x_major ? y1 : x1;
    int64_t n = std::abs(x_major ? dx : dy), minor = std::abs(x_major ? dy : dx);
    int sa = (x_major ? dx : dy) < 0 ? -1 : 1, sb = (x_major ? dy : dx) < 0 ? -1 : 1;
    int a_lo = x_major ? r.x1 : r.y1, a_hi = x_major ? r.x2 : r.y2;
    int b_lo = x_major ? r.y1 : r.x1, b_hi = x_major ? r.y2 : r.x2;

    int64_t kmin = k_first < 0 ? 0 : k_first, kmax = k_last > n ? n : k_last;
    int64_t lo, hi;
    axis_range(a0, sa, a_lo, a_hi, lo, hi);
    kmin = lo > kmin ? lo : kmin;
    kmax = hi < kmax ? hi : kmax;
    int64_t mlo, mhi;
    axis_range(b0, sb, b_lo, b_hi, mlo, mhi);
    if (minor == 0 || n == 0) {
        if (mlo > 0 || mhi < 0)
            return;
    } else {
        // m(k) >= mlo  <=>  k >= (2n*mlo - n) / 2B;  m(k) <= mhi  <=>  k < (2n(mhi+1) - n) / 2B.
        int64_t k_lo = ceil_div(2 * n * mlo - n, 2 * minor);
        int64_t k_hi = ceil_div(2 * n * (mhi + 1) - n, 2 * minor) - 1;
        kmin = k_lo > kmin ? k_lo : kmin;
        kmax = k_hi < kmax ? k_hi : kmax;
    }
    if (kmin > kmax)
        return;

    int64_t two_n = n == 0 ? 1 : 2 * n;
    int64_t num = 2 * kmin * minor + n;
    int64_t m = num / two_n, rem = num % two_n;
    long width = framebuffer.width;
    long step_a = x_major ? sa : sa * width;
    long step_b = x_major ? sb * width : sb;
    int a = a0 + sa * static_cast<int>(kmin);
    int b = b0 + sb * static_cast<int>(m);
    uint8_t* p = x_major ? pixel_address(a, b) : pixel_address(b, a);
    for (int64_t k = kmin;; ++k) {
        if ((pattern >> (15 - (k & 15))) & 1)
            put_pixel(p, colour, xor_mode);
        if (k == kmax)
            break;
        p += step_a;
        rem += 2 * minor;
        if (rem >= two_n) {
            rem -= two_n;
            p += step_b;
        }
    }
}

void draw_line_clipped(int colour, int mode, int, int line_type, const GBox& line,
                       const GBox& clip)
{
    draw_line_steps(device_colour(colour), is_xor(mode), line_pattern(line_type),
                    line.x1, line.y1, line.x2, line.y2, screen_clip(clip), 0, INT64_MAX);
}

// Each side is patterned from its own start (bottom and top from the left,
// the sides from the bottom); corners are drawn once, by the bottom and top.
void draw_box_outline(int colour, int mode, int, int line_type, const GBox& box,
                      const GBox& clip)
{
    if (box.x1 > box.x2 || box.y1 > box.y2)
        return;
    ClipRect r = screen_clip(clip);
    uint8_t c = device_colour(colour);
    bool x = is_xor(mode);
    uint16_t pattern = line_pattern(line_type);
    draw_line_steps(c, x, pattern, box.x1, box.y1, box.x2, box.y1, r, 0, INT64_MAX);
    if (box.y2 != box.y1)
        draw_line_steps(c, x, pattern, box.x1, box.y2, box.x2, box.y2, r, 0, INT64_MAX);
    int64_t last = static_cast<int64_t>(box.y2) - box.y1 - 1;
    draw_line_steps(c, x, pattern, box.x1, box.y1, box.x1, box.y2, r, 1, last);
    if (box.x2 != box.x1)
        draw_line_steps(c, x, pattern, box.x2, box.y1, box.x2, box.y2, r, 1, last);
}
