// Patterned lines and box outlines, clipped to a box and to the screen.
//
// Pixel k of a line (k = 0 at its start, n at its end, n the longer of the
// two extents) lies k steps along the major axis and m(k) = round(k * B / n)
// steps along the minor one, B the minor extent, halves rounded up:
// m(k) = floor((2kB + n) / 2n). Both are monotonic in k, so the pixels inside
// the clip rectangle are one range of k, worked out before the loop: the loop
// itself never tests a bound, and a clipped line sets exactly the pixels of
// the whole line that fall inside, with the pattern counted from its start.
// A line wholly inside the clip rectangle that is solid, or horizontal or
// vertical (most lines of a chart, drawn many thousand times a redraw), skips
// that set-up and walks its pixels. Joined lines (a line graph) work the clip
// box out once, and gather the dashed ones that run up and down one column.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graphics/column_memo.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/raster.h"

namespace {

constexpr uint16_t line_patterns[10] = {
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

// Sets count pixels from p on, step bytes apart, pixel k of the line being
// the first (the pattern is counted from the line's start).
void draw_straight_run(uint8_t* p, long step, int64_t count, int64_t k, uint16_t pattern,
                       uint8_t colour, bool xor_mode)
{
    if (pattern == 0xFFFF && !xor_mode && (step == 1 || step == -1)) {
        std::memset(step == 1 ? p : p - (count - 1), colour, static_cast<size_t>(count));
        return;
    }
    // The pattern turned so that its top bit is pixel k's, and doubled:
    // pixel i's bit is then bit 31 of bits << (i mod 16).
    unsigned turned = pattern;
    unsigned shift = static_cast<unsigned>(k & 15);
    turned = ((turned << shift) | (turned >> ((16 - shift) & 15))) & 0xFFFFu;
    const uint32_t bits = (turned << 16) | turned;
    if (xor_mode) {
        for (int64_t i = 0; i < count; ++i, p += step)
            if ((bits << (i & 15)) & 0x80000000u)
                *p ^= colour;
        return;
    }
    if (count <= 16) {
        // The short runs a line graph is made of, each of its pixels tested
        // by a branch of its own: where the next run has the same pattern,
        // each branch goes the way it went before.
#pragma GCC unroll 16
        for (int j = 0; j < 16; ++j)
            if (j < count && ((bits << j) & 0x80000000u))
                p[j * step] = colour;
        return;
    }
    for (int64_t i = 0; i < count; ++i, p += step)
        if ((bits << (i & 15)) & 0x80000000u)
            *p = colour;
}

// A horizontal or vertical line (or a single pixel) wholly inside the clip
// rectangle, in any pattern and mode: no range of k to work out.
void draw_straight_inside(uint8_t colour, bool xor_mode, uint16_t pattern, int x1, int y1, int x2,
                          int y2)
{
    int dx = x2 - x1, dy = y2 - y1;
    uint8_t* p = pixel_address(x1, y1);
    if (std::abs(dx) >= std::abs(dy)) {
        columns_may_change(std::min(x1, x2), std::max(x1, x2), y1, y1, colour, xor_mode);
        draw_straight_run(p, dx < 0 ? -1 : 1, std::abs(dx) + 1, 0, pattern, colour, xor_mode);
    } else {
        long width = framebuffer.width;
        columns_may_change(x1, x1, std::min(y1, y2), std::max(y1, y2), colour, xor_mode);
        draw_straight_run(p, dy < 0 ? -width : width, std::abs(dy) + 1, 0, pattern, colour,
                          xor_mode);
    }
}

// A solid line that lies wholly inside the clip rectangle: the same pixels as
// the clipped walk below, without working out a range of k.
[[gnu::always_inline]] inline void draw_solid_inside(uint8_t colour, int x1, int y1, int x2, int y2)
{
    int dx = x2 - x1, dy = y2 - y1;
    int adx = std::abs(dx), ady = std::abs(dy);
    if (dx == 0 && ady > 0) {
        draw_column_run(x1, std::min(y1, y2), std::max(y1, y2), colour);
        return;
    }
    int xlo = std::min(x1, x2), xhi = std::max(x1, x2);
    int ylo = std::min(y1, y2), yhi = std::max(y1, y2);
    columns_may_change(xlo, xhi, ylo, yhi, colour, false);
    if (dy == 0) {
        std::memset(pixel_address(xlo, y1), colour, static_cast<size_t>(adx) + 1);
        return;
    }
    long width = framebuffer.width;
    if (adx == ady) {
        // A diagonal steps both ways at every pixel.
        const long step = (dx < 0 ? -1 : 1) + (dy < 0 ? -width : width);
        uint8_t* p = pixel_address(x1, y1);
        for (int k = 0; k <= adx; ++k, p += step)
            *p = colour;
        return;
    }
    bool x_major = adx > ady;
    int n = x_major ? adx : ady, minor = x_major ? ady : adx;
    long step_a = x_major ? (dx < 0 ? -1 : 1) : (dy < 0 ? -width : width);
    long step_b = x_major ? (dy < 0 ? -width : width) : (dx < 0 ? -1 : 1);
    // m(k) = floor((2kB + n) / 2n): the remainder starts at n.
    int two_n = 2 * n, two_minor = 2 * minor, rem = n;
    uint8_t* p = pixel_address(x1, y1);
    for (int k = 0;; ++k) {
        *p = colour;
        if (k == n)
            break;
        p += step_a;
        rem += two_minor;
        if (rem >= two_n) {
            rem -= two_n;
            p += step_b;
        }
    }
}

}  // namespace

// Draws the pixels k_first..k_last (of 0..n) of the line that fall inside r.
void draw_line_steps(uint8_t colour, bool xor_mode, uint16_t pattern,
                     int x1, int y1, int x2, int y2, const ClipRect& r,
                     int64_t k_first, int64_t k_last)
{
    // A whole solid line inside the clip rectangle needs no range of k.
    if (pattern == 0xFFFF && !xor_mode && k_first <= 0 &&
        k_last >= std::max(std::abs(x2 - x1), std::abs(y2 - y1)) && r.contains(x1, y1) &&
        r.contains(x2, y2)) {
        draw_solid_inside(colour, x1, y1, x2, y2);
        return;
    }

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

    long width = framebuffer.width;
    if (minor == 0) {
        // Horizontal, vertical or a single pixel: no minor steps to count.
        int a = a0 + sa * static_cast<int>(kmin);
        int a_end = a0 + sa * static_cast<int>(kmax);
        int lo = a < a_end ? a : a_end, hi = a < a_end ? a_end : a;
        if (!x_major && pattern == 0xFFFF && !xor_mode) {
            draw_column_run(b0, lo, hi, colour);
            return;
        }
        if (x_major)
            columns_may_change(lo, hi, b0, b0, colour, xor_mode);
        else
            columns_may_change(b0, b0, lo, hi, colour, xor_mode);
        uint8_t* p = x_major ? pixel_address(a, b0) : pixel_address(b0, a);
        long step = x_major ? sa : sa * width;
        draw_straight_run(p, step, kmax - kmin + 1, kmin, pattern, colour, xor_mode);
        return;
    }
    // Inside the clip rectangle and the line's bounding box.
    columns_may_change(std::max(r.x1, std::min(x1, x2)), std::min(r.x2, std::max(x1, x2)),
                       std::max(r.y1, std::min(y1, y2)), std::min(r.y2, std::max(y1, y2)),
                       colour, xor_mode);

    int64_t two_n = 2 * n;
    int64_t num = 2 * kmin * minor + n;
    int64_t m = num / two_n, rem = num % two_n;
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
    const int x1 = line.x1, y1 = line.y1, x2 = line.x2, y2 = line.y2;
    const uint16_t pattern = line_pattern(line_type);
    // Both ends inside the clip box and the screen (worked out in scalars:
    // this test is made for every line).
    const int lo_x = std::max<int>(clip.x1, 0), hi_x = std::min<int>(clip.x2, framebuffer.width - 1);
    const int lo_y = std::max<int>(clip.y1, 0), hi_y = std::min<int>(clip.y2, framebuffer.height - 1);
    if (std::min(x1, x2) >= lo_x && std::max(x1, x2) <= hi_x && std::min(y1, y2) >= lo_y &&
        std::max(y1, y2) <= hi_y) {
        if (pattern == 0xFFFF && !is_xor(mode)) {
            draw_solid_inside(device_colour(colour), x1, y1, x2, y2);
            return;
        }
        if (x1 == x2 || y1 == y2) {
            draw_straight_inside(device_colour(colour), is_xor(mode), pattern, x1, y1, x2, y2);
            return;
        }
    }
    draw_line_steps(device_colour(colour), is_xor(mode), pattern, x1, y1, x2, y2, screen_clip(clip),
                    0, INT64_MAX);
}

// The dashed lines of a line graph that run up and down one column, drawn
// as one: the rows each would set are marked here, each mark an 0xFF byte
// (row y at marks[y + mark_margin]), and the marked rows are then set in one
// walk down the column. The lines are all of one colour and replace, so the
// order in which their pixels are set makes no difference; one walk writes
// each of the column's pixels once, where the lines, drawn one by one, set
// the same pixels again and again, each on a cache line of its own.
namespace {

constexpr int mark_margin = 16;  // a block of 16 marks may start 15 rows below 0 or end 15 above the top
std::vector<uint8_t> marks;

// Sixteen marks, one a byte: 0xFF set, 0 not.
struct Marks16 {
    uint8_t bytes[16];
};
struct MarkTables {
    Marks16 up[10];      // byte j: pixel j of a line of each type
    Marks16 down[10];    // byte 15 - j: the same, for a line going down
    Marks16 first[17];   // bytes 0..n-1
    Marks16 last[17];    // bytes 16-n..15
};
constexpr MarkTables mark_tables = [] {
    MarkTables t{};
    for (int type = 0; type < 10; ++type)
        for (int j = 0; j < 16; ++j) {
            const uint8_t set = ((line_patterns[type] >> (15 - j)) & 1) ? 0xFF : 0x00;
            t.up[type].bytes[j] = set;
            t.down[type].bytes[15 - j] = set;
        }
    for (int n = 0; n <= 16; ++n)
        for (int j = 0; j < 16; ++j) {
            t.first[n].bytes[j] = j < n ? 0xFF : 0x00;
            t.last[n].bytes[j] = j >= 16 - n ? 0xFF : 0x00;
        }
    return t;
}();

// Adds the marks of bits kept by keep to the 16 at m, in two 64-bit words.
inline void add_marks(uint8_t* m, const Marks16& bits, const Marks16& keep)
{
    uint64_t have[2], add[2], mask[2];
    std::memcpy(have, m, sizeof have);
    std::memcpy(add, bits.bytes, sizeof add);
    std::memcpy(mask, keep.bytes, sizeof mask);
    have[0] |= add[0] & mask[0];
    have[1] |= add[1] & mask[1];
    std::memcpy(m, have, sizeof have);
}

struct MarkedColumn {
    int x = 0, lo = 1, hi = 0;  // rows lo..hi may hold marks; none when lo > hi
};

// Marks the pixels of the vertical line from (x, y1) to (x, y2) in line type
// type (1..9), the pattern counted from y1.
void mark_column_line(MarkedColumn& col, int type, int y1, int y2)
{
    uint8_t* m = marks.data() + mark_margin;
    const Marks16& all = mark_tables.first[16];
    if (y2 >= y1) {
        const Marks16& bits = mark_tables.up[type];
        int left = y2 - y1 + 1;
        m += y1;
        for (; left >= 16; left -= 16, m += 16)
            add_marks(m, bits, all);
        add_marks(m, bits, mark_tables.first[left]);
        col.lo = std::min(col.lo, y1);
        col.hi = std::max(col.hi, y2);
    } else {
        // Pixel j (counted downward) of a block at m[15 - j].
        const Marks16& bits = mark_tables.down[type];
        int left = y1 - y2 + 1;
        m += y1 - 15;
        for (; left >= 16; left -= 16, m -= 16)
            add_marks(m, bits, all);
        add_marks(m, bits, mark_tables.last[left]);
        col.lo = std::min(col.lo, y2);
        col.hi = std::max(col.hi, y1);
    }
}

// Sets the marked rows of the column to colour and clears the marks.
void draw_marked_column(MarkedColumn& col, uint8_t colour)
{
    if (col.lo > col.hi)
        return;
    columns_may_change(col.x, col.x, col.lo, col.hi, colour, false);
    const long width = framebuffer.width;
    uint8_t* p = pixel_address(col.x, col.lo);
    uint8_t* m = marks.data() + mark_margin;
    for (int y = col.lo; y <= col.hi; ++y, p += width)
        *p = static_cast<uint8_t>(*p ^ ((*p ^ colour) & m[y]));
    std::memset(m + col.lo, 0, static_cast<size_t>(col.hi - col.lo + 1));
    col = MarkedColumn{};
}

}  // namespace

// A line graph's thousands of short lines with the clip box, colour and mode
// worked out once.
void draw_joined_lines(int colour, int mode, int, const GJoinPoint* points, int n,
                       const GBox& clip)
{
    const ClipRect r = screen_clip(clip);
    const uint8_t c = device_colour(colour);
    const bool x = is_xor(mode);
    const size_t marks_size = static_cast<size_t>(framebuffer.height) + 2 * mark_margin;
    if (marks.size() != marks_size)
        marks.assign(marks_size, 0);
    MarkedColumn col;
    for (int i = 0; i + 1 < n; ++i) {
        const int x1 = points[i].x, y1 = points[i].y, x2 = points[i + 1].x, y2 = points[i + 1].y;
        const int type = points[i].line_type;
        const uint16_t pattern = line_pattern(type);
        if (std::min(x1, x2) >= r.x1 && std::max(x1, x2) <= r.x2 && std::min(y1, y2) >= r.y1 &&
            std::max(y1, y2) <= r.y2) {
            if (x1 == x2 && pattern != 0xFFFF && !x) {
                if (col.x != x1)
                    draw_marked_column(col, c);
                col.x = x1;
                mark_column_line(col, type, y1, y2);
                continue;
            }
            draw_marked_column(col, c);
            if (pattern == 0xFFFF && !x) {
                draw_solid_inside(c, x1, y1, x2, y2);
                continue;
            }
            if (x1 == x2 || y1 == y2) {
                draw_straight_inside(c, x, pattern, x1, y1, x2, y2);
                continue;
            }
        }
        draw_marked_column(col, c);
        draw_line_steps(c, x, pattern, x1, y1, x2, y2, r, 0, INT64_MAX);
    }
    draw_marked_column(col, c);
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
    if (pattern == 0xFFFF && !x && r.contains(box.x1, box.y1) && r.contains(box.x2, box.y2)) {
        draw_solid_inside(c, box.x1, box.y1, box.x2, box.y1);
        if (box.y2 != box.y1)
            draw_solid_inside(c, box.x1, box.y2, box.x2, box.y2);
        if (box.y2 - box.y1 >= 2) {
            draw_column_run(box.x1, box.y1 + 1, box.y2 - 1, c);
            if (box.x2 != box.x1)
                draw_column_run(box.x2, box.y1 + 1, box.y2 - 1, c);
        }
        return;
    }
    draw_line_steps(c, x, pattern, box.x1, box.y1, box.x2, box.y1, r, 0, INT64_MAX);
    if (box.y2 != box.y1)
        draw_line_steps(c, x, pattern, box.x1, box.y2, box.x2, box.y2, r, 0, INT64_MAX);
    int64_t last = static_cast<int64_t>(box.y2) - box.y1 - 1;
    draw_line_steps(c, x, pattern, box.x1, box.y1, box.x1, box.y2, r, 1, last);
    if (box.x2 != box.x1)
        draw_line_steps(c, x, pattern, box.x2, box.y1, box.x2, box.y2, r, 1, last);
}
