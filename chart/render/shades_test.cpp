// Shades: pattern bits anchored to the screen and dash styles.
#include "chart/render/shades.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/column_memo.h"

TEST(Shades, LineTypesRepeatEveryEightShades)
{
    // Shades wrap with a period of eight from 3 on, so shade 10 is type 8 and shade 11 is type 1
    // again. Everything below 3, -1 included, is solid.
    struct Case {
        int shade, type;
    } cases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 1}, {5, 3}, {10, 8}, {11, 1}, {18, 8}, {19, 1}};
    for (const auto& c : cases) EXPECT_EQ(shade_line_type(c.shade), c.type) << c.shade;
    // Patterns count from 0 where line types count from 1: shade 10 is type 8 but pattern 7.
    EXPECT_EQ(shade_pattern(3), 0);
    EXPECT_EQ(shade_pattern(11), 0);
    EXPECT_EQ(shade_pattern(10), 7);
}

TEST(Shades, PatternBitsByScreenColumnAndRow)
{
    // Column x picks byte x mod 8; row y picks bit 0x80 >> (y mod 8).
    struct Case {
        // k is the pattern number, not the shade; the shade is k + 3. Column 8 and row 10 check
        // the wrap past 7.
        int k, x, y;
        bool set;
    } cases[] = {
        {0, 0, 0, false}, {0, 0, 2, true}, {0, 0, 3, true}, {0, 1, 1, true}, {0, 8, 2, true},
        {0, 0, 10, true}, {3, 5, 2, true}, {3, 5, 4, false},
        {4, 3, 0, true}, {4, 3, 3, true}, {4, 3, 4, false},   // horizontal stripes 4 rows wide
        {6, 0, 0, true}, {6, 1, 0, false}, {6, 1, 1, true},   // checkerboard
        {7, 0, 5, true}, {7, 2, 5, false}, {7, 4, 0, true},   // vertical stripes
        {5, 2, 1, true}, {5, 0, 1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(pattern_bit(c.k, c.x, c.y), c.set) << c.k << " " << c.x << " " << c.y;
}

TEST(Shades, PatternsOfShadesThreeAndFiveStripeOppositeWays)
{
    // Pattern 0 falls to the right (one column on, the stripe is one row
    // lower), pattern 2 rises.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            // Since rows repeat every 8, y + 7 is the row below y, without going negative at y =
            // 0.
            EXPECT_EQ(pattern_bit(0, x, y), pattern_bit(0, x + 1, y + 7)) << x << " " << y;
            EXPECT_EQ(pattern_bit(2, x, y), pattern_bit(2, x + 1, y + 1)) << x << " " << y;
        }
}

#include "chart/document/document.h"
#include "chart/render/screen_testing.h"

namespace {
class ShadedBox : public ScreenTest {};

// The casts are needed because braces refuse to narrow an int to int16_t. The corners are not
// sorted, so tests can build inverted boxes.
GBox box(int x1, int y1, int x2, int y2)
{
    return GBox{static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2), static_cast<int16_t>(y2)};
}

// Holds for every point in line with an edge, even far outside the box, so callers must check
// first that the point is inside.
bool is_outline(const GBox& b, int x, int y)
{
    return x == b.x1 || x == b.x2 || y == b.y1 || y == b.y2;
}
}  // namespace

TEST_F(ShadedBox, FaceByShade)
{
    // Below 3 are the plain faces, 3 to 10 go once through the eight patterns, and 11 and 18 wrap
    // round to patterns 0 and 7.
    for (int shade : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18}) {
        SCOPED_TRACE(shade);
        clear_screen();
        GBox b = box(100, 100, 140, 180);
        fill_shaded_box(b, shade);
        int wrong = 0;
        // The scan goes five pixels past the box on each side, so stray drawing counts as wrong
        // too. Counting gives one failure a shade instead of up to 4641.
        for (int y = 95; y <= 185; ++y)
            for (int x = 95; x <= 145; ++x) {
                const bool inside = x >= 100 && x <= 140 && y >= 100 && y <= 180;
                bool want = false;
                if (inside && is_outline(b, x, y)) want = true;
                else if (inside && shade == 2) want = true;
                else if (inside && shade >= 3) want = pattern_bit((shade - 3) % 8, x, y);
                if (lit(x, y) != want) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(ShadedBox, ShadeSixGivesStripesTwoRowsWide)
{
    GBox b = box(100, 100, 140, 180);
    fill_shaded_box(b, 6);
    // Shade 6 is pattern 3: rows 102 and 103 are lit, 104 and 105 dark. Rows 100 and 180 are left
    // out because the outline lights them.
    for (int y = 101; y <= 179; ++y) EXPECT_EQ(lit(120, y), y % 4 >= 2) << y;
}

TEST_F(ShadedBox, ClampedToThePlotBoxAndWrittenBack)
{
    GBox b = box(0, 30, 100, 1000);
    fill_shaded_box(b, 1);
    // Only x2 was within the plot box and keeps its 100. The outline follows the clamped box, so
    // the cut sides at x = 54 and y = 379 are closed by a line.
    EXPECT_BOX(b, 54, 60, 100, 379);
    EXPECT_TRUE(lit(54, 200));
    EXPECT_TRUE(lit(80, 379));
    EXPECT_FALSE(lit(80, 380));
    EXPECT_FALSE(lit(53, 200));
}

TEST_F(ShadedBox, WhollyOutsideThePlotBoxDrawsNothing)
{
    doc.threed = 1;
    // On a fully lit screen, any pixel that the clearing of a face wrongly touches shows up as
    // missing from the count.
    light_screen();
    // Left of and below the plot box, right of it, above it, and one box that is inverted from the
    // start.
    for (GBox b : {box(0, 0, 40, 50), box(600, 100, 620, 200), box(100, 400, 120, 470), box(120, 100, 100, 200)}) {
        fill_shaded_box(b, 3);
        // The first box, for one, comes back with x1 = 54 and x2 = 40, so a caller can tell from
        // the box that nothing was drawn.
        EXPECT_TRUE(b.x1 > b.x2 || b.y1 > b.y2);
    }
    EXPECT_EQ(lit_pixels().size(), 640u * 480u);
}

TEST_F(ShadedBox, LaterBoxErasesWhatItCovers)
{
    // The first box is solid, so any dark pixel in it can only come from the second one's
    // clearing.
    GBox first = box(100, 100, 140, 180);
    fill_shaded_box(first, 2);
    GBox second = box(120, 100, 160, 150);
    fill_shaded_box(second, 1);
    EXPECT_FALSE(lit(130, 120));   // inside the second, erased
    EXPECT_TRUE(lit(110, 120));    // first, uncovered
    EXPECT_TRUE(lit(130, 170));    // first, above the second
}

TEST_F(ShadedBox, DepthInThreeD)
{
    doc.threed = 1;
    GBox b = box(100, 100, 140, 180);
    fill_shaded_box(b, 1);
    // Depth of one cell back (8) and half a cell up (8).
    for (auto pt : {std::pair{108, 188}, {148, 188}, {148, 108}, {124, 188}, {148, 150}, {104, 184}, {144, 104}})
        EXPECT_TRUE(lit(pt.first, pt.second)) << pt.first << "," << pt.second;
    // The right side face is solid, the top face is not filled.
    for (auto pt : {std::pair{141, 179}, {146, 150}, {142, 110}}) EXPECT_TRUE(lit(pt.first, pt.second));
    for (auto pt : {std::pair{124, 184}, {120, 150}}) EXPECT_FALSE(lit(pt.first, pt.second));
    // The back corner (148, 188) is the front corner (140, 180) moved by the depth, and nothing
    // may reach past it.
    EXPECT_EQ(bounds(lit_pixels()).x2, 148);
    EXPECT_EQ(bounds(lit_pixels()).y2, 188);
}

TEST_F(ShadedBox, SideFaceFillOfLowBarsStaysInTheFace)
{
    doc.threed = 1;
    // The side face of a bar this low has little or no room between its slanted edges, so a fill
    // started in the wrong place would run out of it.
    for (int height = 0; height <= 6; ++height) {
        SCOPED_TRACE(height);
        clear_screen();
        GBox b = box(100, 200, 140, 200 + height);
        fill_shaded_box(b, 3);
        const PixelSet p = lit_pixels();
        // Everything lies within the bar and its depth.
        EXPECT_BOX(bounds(p), 100, 200, 148, 208 + height);
        // A limit below the whole bounding box of 49 by height + 9 pixels: for height 0 it is 410
        // of 441.
        EXPECT_LT(p.size(), 41u * 9u + 41u * static_cast<size_t>(height + 1));
    }
}

TEST_F(ShadedBox, LinesDashedByShade)
{
    for (int shade : {0, 1, 2, 3, 4, 11}) {
        clear_screen();
        GBox l = box(100, 100, 131, 100);
        draw_shaded_line(l, shade);
        // Indexed by line type, so it only serves shades of types 0 to 2; another shade in the
        // list above needs its dash added here.
        const uint16_t patterns[] = {0xFFFF, 0xFFC0, 0x8888};
        const int type = shade_line_type(shade);
        const uint16_t bits = patterns[type];
        // The dash counts from the line's first point, not from the screen as patterns do: x = 100
        // is no multiple of 16, yet takes the top bit.
        for (int k = 0; k < 32; ++k) EXPECT_EQ(lit(100 + k, 100), ((bits >> (15 - k % 16)) & 1) != 0) << shade << " " << k;
    }
}

TEST_F(ShadedBox, LinesClippedToTheClipBox)
{
    GBox l = box(0, 200, 639, 200);
    draw_shaded_line(l, 0);
    EXPECT_BOX(bounds(lit_pixels()), 46, 200, 594, 200);
}

// The drawing of pattern fills before rows were filled directly: one dashed
// line a row, each row's dash found by trying every line type and phase. The
// row fill must set exactly the pixels this sets.
namespace line_by_line {

int cell_width() { return char_box.x2 - char_box.x1 + 1; }
int cell_height() { return char_box.y2 - char_box.y1 + 1; }

void line(int x1, int y1, int x2, int y2)
{
    // Depth lines are cut at clip_box, the outline below at plot_box, because the depth may reach
    // past the plot area.
    draw_line_clipped(colour_table[7], MODE_REPLACE, -1, 0, box(x1, y1, x2, y2), clip_box);
}

void outline(const GBox& b) { draw_box_outline(colour_table[7], MODE_REPLACE, -1, 0, b, plot_box); }

// type is a line type from 0 to 9, -1 for a row with no pixel set, or -2 when no dash fits. Screen
// column x shows dash pixel (x + phase) mod 16.
struct RowDash {
    int type, phase;
};

// The index is passed on as the line type, so the order and bits must agree with what
// draw_line_clipped draws.
constexpr uint16_t line_dashes[10] = {0xFFFF, 0xFFC0, 0x8888, 0xE4E4, 0xF0F0, 0xFF24, 0xCCCC, 0xAAAA, 0x8080, 0x8000};

RowDash find_row_dash(int k, int row)
{
    bool any = false;
    for (int x = 0; x < 8; ++x) any = any || pattern_bit(k, x, row);
    if (!any) return {-1, 0};
    for (int type = 0; type < 10; ++type)
        for (int s = 0; s < 16; ++s) {
            bool fits = true;
            // Sixteen columns cover one dash period and two pattern periods, so a match here holds
            // along the whole row. Row 0 of the checkerboard gives type 7 with phase 0, row 1 the
            // same type with phase 1.
            for (int x = 0; x < 16 && fits; ++x)
                fits = (((line_dashes[type] >> (15 - (x + s) % 16)) & 1) != 0) == pattern_bit(k, x, row);
            if (fits) return {type, s};
        }
    return {-2, 0};
}

void fill_pattern(const GBox& b, int k)
{
    const int fg = colour_table[7];
    // Only the inside is filled; a box one or two columns wide has none.
    const int x_lo = b.x1 + 1, x_hi = b.x2 - 1;
    if (x_lo > x_hi) return;
    for (int y = b.y1 + 1; y <= b.y2 - 1; ++y) {
        // The mask also gives 0 to 7 for negative rows, which occur when the plot box reaches off
        // the screen.
        const RowDash d = find_row_dash(k, y & 7);
        if (d.type == -1) continue;
        if (d.type == -2) {
            for (int x = x_lo; x <= x_hi; ++x)
                if (pattern_bit(k, x, y)) draw_dot(fg, MODE_REPLACE, -1, x, y);
            continue;
        }
        // Backs up to the last column at or before x_lo where the dash begins, and lets the clip
        // box cut the lead-in. With x_lo = 101 and phase 1 the remainder is 6 and start is 95. The
        // second modulo keeps the remainder from 0 to 15 when x_lo is negative.
        const int start = x_lo - (((x_lo + d.phase) % 16) + 16) % 16;
        draw_line_clipped(fg, MODE_REPLACE, -1, d.type, box(start, y, x_hi, y), box(x_lo, y, x_hi, y));
    }
}

void fill_shaded_box(GBox& b, int shade)
{
    b.x1 = std::max(b.x1, plot_box.x1);
    b.x2 = std::min(b.x2, plot_box.x2);
    b.y1 = std::max(b.y1, plot_box.y1);
    b.y2 = std::min(b.y2, plot_box.y2);
    // The clamped box has already been written back here, so callers see it even when nothing is
    // drawn.
    if (b.x1 > b.x2 || b.y1 > b.y2) return;
    // A box without an inside is all outline, so it has nothing to clear.
    if (b.x2 - b.x1 > 1 && b.y2 - b.y1 > 1) fill_box(colour_table[0], MODE_REPLACE, -1, b);
    const int d = cell_width();
    const int e = cell_height() / 2;
    const int x1 = b.x1, y1 = b.y1, x2 = b.x2, y2 = b.y2;
    if (doc.threed) {
        // Three front corners are joined to the back, then the back's top and right edges are
        // drawn; the lower left corner's depth would be hidden.
        line(x1, y2, x1 + d, y2 + e);
        line(x2, y2, x2 + d, y2 + e);
        line(x2, y1, x2 + d, y1 + e);
        line(x1 + d, y2 + e, x2 + d, y2 + e);
        line(x2 + d, y1 + e, x2 + d, y2 + e);
    }
    if (shade == 2) {
        outline(b);
        fill_box(colour_table[7], MODE_REPLACE, -1, b);
    } else {
        if (shade >= 3) fill_pattern(b, shade_pattern(shade));
        outline(b);
    }
    // The flood needs a closed border, so it is skipped when clip_box cuts the depth. The seed
    // must also lie above the lower slanted edge, which rises by e / d, rounded up, in the first
    // column. With d = e = 8, a bar with y2 = y1 + 2 is skipped and one with y2 = y1 + 3 is
    // filled. Testing d >= 2 first also keeps the division from a zero d.
    if (doc.threed && x2 + d <= clip_box.x2 && y2 + e <= clip_box.y2 && d >= 2 &&
        y2 - 1 > y1 + (e + d - 1) / d)
        flood_fill(x2 + 1, y2 - 1, colour_table[7], colour_table[7]);
}

}  // namespace line_by_line


TEST(ShadedBoxRows, SameAsLineByLineOnRandomBoxesPatternsModesAndClips)
{
    // A fixed seed repeats the same scenes on each run with the same standard library.
    std::mt19937 random(20240607);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const char* modes[] = {"VGA12", "HERC", "CGAHIRES", "CGAMEDRES", "EGACOLOR", "VGA13", "8514A"};
    for (const char* mode : modes) {
        graphics_term();
        ASSERT_TRUE(open_test_display(mode));
        const int w = display_box.x2 + 1, h = display_box.y2 + 1;
        for (int scene = 0; scene < 60; ++scene) {
            SCOPED_TRACE(std::string(mode) + " scene " + std::to_string(scene));
            reset_document();
            doc.threed = between(0, 1);
            // Clip boxes inside the screen, reaching past it, or cut small.
            const int px1 = between(-20, w / 2), py1 = between(-20, h / 2);
            plot_box = box(px1, py1, between(px1, w + 20), between(py1, h + 20));
            const int grow = between(0, 12);
            // A margin from 0 to 12 instead of one cell makes clip_box sometimes cut the depth
            // lines, which exercises the skipped side fill.
            clip_box = box(plot_box.x1 - grow, plot_box.y1 - grow, plot_box.x2 + grow, plot_box.y2 + grow);
            struct Bar {
                GBox b;
                int shade;
            };
            std::vector<Bar> bars;
            for (int i = between(1, 8); i > 0; --i) {
                const int x1 = between(-30, w + 30), y1 = between(-30, h + 30);
                // Mostly bars (narrow and tall or wide and low), a few inverted.
                bars.push_back({box(x1, y1, x1 + between(-3, 90), y1 + between(-3, 200)), between(-1, 20)});
            }
            const bool remembered = between(0, 1);
            // The same start: a screen of random colours, or all background.
            std::vector<uint8_t> start(framebuffer.pixels.size());
            const bool noise = between(0, 1);
            uint32_t seed = static_cast<uint32_t>(random());
            for (uint8_t& p : start) {
                // The product wraps at 32 bits by design. The top byte is used because the low
                // bits of such a generator repeat quickly, and the mask keeps the value a colour
                // of this mode.
                seed = seed * 1664525u + 1013904223u;
                p = noise ? uint8_t((seed >> 24) & framebuffer.colour_mask) : 0;
            }

            std::vector<uint8_t> want, got;
            std::vector<GBox> want_boxes, got_boxes;
            // Pass 0 draws with the reference, pass 1 with the code under test, both from the same
            // start pixels.
            for (int pass = 0; pass < 2; ++pass) {
                std::copy(start.begin(), start.end(), framebuffer.pixels.begin());
                if (remembered) remember_columns(true);
                // Bar is copied because drawing writes the clamped box back, and pass 1 must get
                // the original boxes.
                for (Bar bar : bars) {
                    if (pass == 0) line_by_line::fill_shaded_box(bar.b, bar.shade);
                    else fill_shaded_box(bar.b, bar.shade);
                    (pass == 0 ? want_boxes : got_boxes).push_back(bar.b);
                }
                if (remembered) remember_columns(false);
                (pass == 0 ? want : got).assign(framebuffer.pixels.begin(), framebuffer.pixels.end());
            }
            size_t differ = 0;
            for (size_t i = 0; i < want.size(); ++i) differ += want[i] != got[i];
            ASSERT_EQ(differ, 0u) << "first at pixel " << (std::mismatch(want.begin(), want.end(), got.begin()).first - want.begin());
            // The written-back boxes are compared too, since a bar that draws nothing leaves no
            // pixel to show a wrong clamp.
            for (size_t i = 0; i < bars.size(); ++i) EXPECT_BOX(got_boxes[i], want_boxes[i].x1, want_boxes[i].y1, want_boxes[i].x2, want_boxes[i].y2);
        }
    }
    // The loop leaves its last mode open with random boxes, so the VGA12 display and its geometry
    // are set up again for later tests.
    graphics_term();
    ASSERT_TRUE(open_test_display("VGA12"));
    set_vga_geometry();
}
