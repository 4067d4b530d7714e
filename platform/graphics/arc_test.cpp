// Tests of elliptic arcs.
#include <cmath>

#include "platform/graphics/screen_testing.h"

namespace {

class ArcTest : public ScreenTest {};

TEST_F(ArcTest, WholeEllipseIsSymmetricAndLiesOnTheCurve)
{
    draw_arc(7, MODE_REPLACE, -1, 320, 240, 40, 20, 0, 3600, display_box);
    PixelSet s = lit();
    // With nothing drawn, the loops below would pass without checking a pixel.
    ASSERT_FALSE(s.empty());
    for (auto [x, y] : s) {
        int dx = x - 320, dy = y - 240;
        EXPECT_TRUE(s.count({320 - dx, y}) && s.count({x, 240 - dy})) << x << "," << y;
        double r = std::pow(dx / 40.0, 2) + std::pow(dy / 20.0, 2);
        // Pixels are rounded to the grid: half a pixel beyond the short radius gives (20.5/20)^2,
        // about 1.05, still within the tolerance.
        EXPECT_NEAR(r, 1.0, 0.1) << x << "," << y;
    }
    for (auto p : {Pixel{360, 240}, Pixel{280, 240}, Pixel{320, 260}, Pixel{320, 220}})
        EXPECT_TRUE(s.count(p));
    // Closed: every pixel has a neighbour on either side of it along the curve.
    for (auto [x, y] : s) {
        int neighbours = 0;
        for (int ddx = -1; ddx <= 1; ++ddx)
            for (int ddy = -1; ddy <= 1; ++ddy)
                neighbours += (ddx || ddy) && s.count({x + ddx, y + ddy});
        EXPECT_GE(neighbours, 2) << x << "," << y;
    }
}

TEST_F(ArcTest, PartialArcsRunCounterClockwiseFromStartToEnd)
{
    draw_arc(7, MODE_REPLACE, -1, 320, 240, 50, 50, 0, 900, display_box);
    for (auto [x, y] : lit()) {
        EXPECT_GE(x, 320);
        EXPECT_GE(y, 240);
    }
    EXPECT_EQ(read_dot(370, 240), 7);
    EXPECT_EQ(read_dot(320, 290), 7);
    fill_box(0, MODE_REPLACE, -1, display_box);
    // Start is greater than end, so the arc keeps angles from 2700 up or 900 down: the right half.
    draw_arc(7, MODE_REPLACE, -1, 320, 240, 50, 50, 2700, 900, display_box);  // through 0
    for (auto [x, y] : lit())
        EXPECT_GE(x, 320);
    // Straight below the centre in angle, atan2 gives -900, which wraps to 2700; the start itself
    // belongs to the arc.
    EXPECT_EQ(read_dot(320, 190), 7);
    EXPECT_EQ(read_dot(270, 240), 0);
}

TEST_F(ArcTest, ExclusiveOrTwiceLeavesNoTraceEvenForFlatEllipses)
{
    // Colour 2 ends at column 320, so the first ellipse crosses two backgrounds.
    fill_box(2, MODE_REPLACE, -1, GBox{0, 0, 320, 479});
    auto before = snapshot();
    for (int pass = 0; pass < 2; ++pass) {
        draw_arc(7, MODE_XOR, -1, 320, 240, 4, 2, 0, 3600, display_box);
        draw_arc(7, MODE_XOR, -1, 100, 100, 30, 0, 0, 3600, display_box);
        draw_arc(7, MODE_XOR, -1, 200, 100, 0, 0, 0, 3600, display_box);
        draw_arc(7, MODE_XOR, -1, 300, 300, 100, 70, 450, 2000, display_box);
    }
    EXPECT_EQ(snapshot(), before);
    // A pixel written twice in each pass would also cancel out above, so a single draw must show
    // the change.
    draw_arc(7, MODE_XOR, -1, 100, 100, 30, 0, 0, 3600, display_box);
    EXPECT_EQ(read_dot(70, 100), 2 ^ 7);  // a flat ellipse is a line, drawn once
    EXPECT_EQ(read_dot(130, 100), 2 ^ 7);
}

TEST_F(ArcTest, ArcsAreClippedAndHugeOnesNeverCrash)
{
    const GBox clip{300, 200, 340, 280};
    // The ellipse spans columns 220 to 420 and rows 210 to 270, so only the clip's columns cut it.
    draw_arc(7, MODE_REPLACE, -1, 320, 240, 100, 30, 0, 3600, clip);
    for (auto [x, y] : lit()) {
        EXPECT_GE(x, 300);
        EXPECT_LE(x, 340);
        EXPECT_GE(y, 200);
        EXPECT_LE(y, 280);
    }
    // The clipped ellipse must go first, as the count below expects an empty screen.
    fill_box(0, MODE_REPLACE, -1, display_box);
    const GBox all{-32768, -32768, 32767, 32767};
    // The rightmost column is -32768 + 32767 = -1, one short of the screen.
    draw_arc(7, MODE_REPLACE, -1, -32768, -32768, 32767, 32767, 0, 3600, all);
    draw_arc(7, MODE_REPLACE, -1, 32767, 32767, 1, 1, 0, 3600, all);
    EXPECT_EQ(count_lit(), 0u);
    // A circle round the screen's corner shows its quarter.
    draw_arc(7, MODE_REPLACE, -1, 0, 0, 100, 100, -3600, 3600, all);
    EXPECT_EQ(read_dot(100, 0), 7);
    EXPECT_EQ(read_dot(0, 100), 7);
    int near_diagonal = 0;
    // The circle meets the diagonal at 100/sqrt(2), about 70.7; the small square allows for
    // rounding.
    for (int x = 69; x <= 72; ++x)
        for (int y = 69; y <= 72; ++y)
            near_diagonal += read_dot(x, y) == 7;
    EXPECT_GE(near_diagonal, 1);
    // About 70.7 from the centre, well inside the circle: only the outline is drawn.
    EXPECT_EQ(read_dot(50, 50), 0);
}

}  // namespace
