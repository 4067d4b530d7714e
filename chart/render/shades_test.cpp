// Shades: pattern bits anchored to the screen and dash styles.
#include "chart/render/shades.h"

#include <gtest/gtest.h>

// Checks shade arithmetic first on bare numbers, then on pixels drawn and read back. The plain
// tests call the line type and pattern functions without drawing. The ShadedBox tests draw with
// fill_shaded_box or draw_shaded_line and compare lit pixels with positions worked out by hand or
// with pattern_bit, so the drawing tests rest on the pattern test. Rows count upwards, so y2 is a
// box's top edge.
TEST(Shades, LineTypesRepeatEveryEightShades)
{
    struct Case {
        int shade, type;
    } cases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 1}, {5, 3}, {10, 8}, {11, 1}, {18, 8}, {19, 1}};
    for (const auto& c : cases) EXPECT_EQ(shade_line_type(c.shade), c.type) << c.shade;
    EXPECT_EQ(shade_pattern(3), 0);
    EXPECT_EQ(shade_pattern(11), 0);
    EXPECT_EQ(shade_pattern(10), 7);
}

// Columns and rows past 7 are included to show the wrap: byte 0 of pattern 0 is 0x33, which sets
// rows 2, 3, 6 and 7, so row 10 reads as row 2 and is set.
TEST(Shades, PatternBitsByScreenColumnAndRow)
{
    // Column x picks byte x mod 8; row y picks bit 0x80 >> (y mod 8).
    struct Case {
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
            // y + 7 stands for y - 1 modulo 8, which keeps the row from going negative.
            EXPECT_EQ(pattern_bit(0, x, y), pattern_bit(0, x + 1, y + 7)) << x << " " << y;
            EXPECT_EQ(pattern_bit(2, x, y), pattern_bit(2, x + 1, y + 1)) << x << " " << y;
        }
}

#include "chart/document/document.h"
#include "chart/render/screen_testing.h"

namespace {
class ShadedBox : public ScreenTest {};

// Braces refuse to narrow an int variable to the 16-bit fields, so the casts are gathered here.
GBox box(int x1, int y1, int x2, int y2)
{
    return GBox{static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2), static_cast<int16_t>(y2)};
}

// Compares single coordinates only, so a point beyond a corner but level with an edge also passes;
// callers must first know that the point is inside.
bool is_outline(const GBox& b, int x, int y)
{
    return x == b.x1 || x == b.x2 || y == b.y1 || y == b.y2;
}
}  // namespace

TEST_F(ShadedBox, FaceByShade)
{
    // Shades 3 to 10 reach all eight patterns; 11 and 18 wrap round to patterns 0 and 7.
    for (int shade : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18}) {
        SCOPED_TRACE(shade);
        clear_screen();
        GBox b = box(100, 100, 140, 180);
        fill_shaded_box(b, shade);
        int wrong = 0;
        // The scan goes five pixels past the box on each side, so stray pixels outside it count as
        // wrong too.
        for (int y = 95; y <= 185; ++y)
            for (int x = 95; x <= 145; ++x) {
                const bool inside = x >= 100 && x <= 140 && y >= 100 && y <= 180;
                bool want = false;
                // The outline is tested before the pattern because it is drawn over it: edge
                // pixels are lit whatever the pattern says.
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
    // Shade 6 is pattern 3, whose bytes are all 0x33, so the column does not matter: row 101
    // (remainder 1) is dark, row 102 (remainder 2) lit. Rows 100 and 180 are left out as outline.
    for (int y = 101; y <= 179; ++y) EXPECT_EQ(lit(120, y), y % 4 >= 2) << y;
}

TEST_F(ShadedBox, ClampedToThePlotBoxAndWrittenBack)
{
    GBox b = box(0, 30, 100, 1000);
    fill_shaded_box(b, 1);
    EXPECT_BOX(b, 54, 60, 100, 379);
    // The outline follows the clamped box, so its left edge shows at 54 although the box asked for
    // 0.
    EXPECT_TRUE(lit(54, 200));
    EXPECT_TRUE(lit(80, 379));
    EXPECT_FALSE(lit(80, 380));
    EXPECT_FALSE(lit(53, 200));
}

TEST_F(ShadedBox, WhollyOutsideThePlotBoxDrawsNothing)
{
    doc.threed = 1;
    light_screen();
    // In turn: left of and below the plot box, right of it, above it, and a box given with its x
    // edges swapped.
    for (GBox b : {box(0, 0, 40, 50), box(600, 100, 620, 200), box(100, 400, 120, 470), box(120, 100, 100, 200)}) {
        fill_shaded_box(b, 3);
        // The clamp is written back before the early return, so the caller can see the emptiness
        // in the box itself.
        EXPECT_TRUE(b.x1 > b.x2 || b.y1 > b.y2);
    }
    // On a fully lit screen any clearing would leave dark pixels and lower the count.
    EXPECT_EQ(lit_pixels().size(), 640u * 480u);
}

TEST_F(ShadedBox, LaterBoxErasesWhatItCovers)
{
    GBox first = box(100, 100, 140, 180);
    fill_shaded_box(first, 2);
    GBox second = box(120, 100, 160, 150);
    fill_shaded_box(second, 1);
    // Shade 1 has no pattern, but the box is still cleared before its outline is drawn.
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
    // The first point is in the top face, which gets edges but no flood fill; the second is in the
    // front face, blank for shade 1.
    for (auto pt : {std::pair{124, 184}, {120, 150}}) EXPECT_FALSE(lit(pt.first, pt.second));
    // A fill leaking out of the side face would push these bounds past 140 + 8 and 180 + 8.
    EXPECT_EQ(bounds(lit_pixels()).x2, 148);
    EXPECT_EQ(bounds(lit_pixels()).y2, 188);
}

TEST_F(ShadedBox, SideFaceFillOfLowBarsStaysInTheFace)
{
    doc.threed = 1;
    // With an 8 x 16 cell the fill needs y2 - 1 > y1 + 1, so heights 0 to 2 skip it and 3 to 6 run
    // it.
    for (int height = 0; height <= 6; ++height) {
        SCOPED_TRACE(height);
        clear_screen();
        GBox b = box(100, 200, 140, 200 + height);
        fill_shaded_box(b, 3);
        const PixelSet p = lit_pixels();
        // Everything lies within the bar and its depth.
        EXPECT_BOX(bounds(p), 100, 200, 148, 208 + height);
        // At height 0 the limit is 410 of the 441 pixels in the 49 x 9 bounds, so flooding the
        // whole rectangle would fail.
        EXPECT_LT(p.size(), 41u * 9u + 41u * static_cast<size_t>(height + 1));
    }
}

TEST_F(ShadedBox, LinesDashedByShade)
{
    for (int shade : {0, 1, 2, 3, 4, 11}) {
        clear_screen();
        GBox l = box(100, 100, 131, 100);
        draw_shaded_line(l, shade);
        // Indexed by line type; the shades above give only types 0, 1 and 2.
        const uint16_t patterns[] = {0xFFFF, 0xFFC0, 0x8888};
        const int type = shade_line_type(shade);
        const uint16_t bits = patterns[type];
        // The highest bit belongs to the first pixel: 0xFFC0 lights ten pixels and leaves six
        // dark, twice over the 32.
        for (int k = 0; k < 32; ++k) EXPECT_EQ(lit(100 + k, 100), ((bits >> (15 - k % 16)) & 1) != 0) << shade << " " << k;
    }
}

TEST_F(ShadedBox, LinesClippedToTheClipBox)
{
    GBox l = box(0, 200, 639, 200);
    draw_shaded_line(l, 0);
    // The clip box is the plot box, 54 to 586, plus a cell of 8 on each side.
    EXPECT_BOX(bounds(lit_pixels()), 46, 200, 594, 200);
}
