// Axes: label decimals, axis crossings, tick positions and the data mapping.
#include "chart/render/axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "chart/render/render_testing.h"
#include "chart/render/scales.h"

// These tests check the axis code at two levels. The plain tests call label_decimals,
// axis_crossing, tick_positions and the data mapping directly and compare numbers. The
// AxesOnScreen tests set ranges in the shared doc, run draw_axes and measure the lit pixels, so
// each drawing to be measured alone needs a cleared screen and factors computed for its own range.
TEST(Axes, LabelDecimals)
{
    struct Case {
        double inc;
        int decimals;
    } cases[] = {
        {1, 0}, {2, 0}, {2.5, 1}, {0.1, 1}, {0.25, 2}, {0.01, 2}, {0.3333, 4},
        {0.000001, 6}, {1e5, 0}, {0.123456789, 5},
        {static_cast<double>(0.01f), 2}, {static_cast<double>(0.1f), 1},
        {0, 0}, {-1, 0},   // from a data file: no decimals
    };
    for (const auto& c : cases) EXPECT_EQ(label_decimals(c.inc), c.decimals) << c.inc;
}

TEST(Axes, CrossingAtZeroOrTheLowEnd)
{
    EXPECT_EQ(axis_crossing(-3, 8), 0.0f);
    // Without 0 in the range the low end is taken even when the high end lies nearer to 0: -10..-2
    // crosses at -10.
    EXPECT_EQ(axis_crossing(2, 10), 2.0f);
    EXPECT_EQ(axis_crossing(-10, -2), -10.0f);
    EXPECT_EQ(axis_crossing(0, 10), 0.0f);
}

TEST(Axes, TickPositions)
{
    // tick_positions is given no buffer size, so the array must hold MAX_TICKS entries.
    float t[MAX_TICKS];
    // ceil(0.5 / 1) * 1 puts the first tick at 1, and the high end counts too: 1, 2, 3, 4, 5.
    ASSERT_EQ(tick_positions(0.5f, 5.0f, 1.0f, t), 5);
    EXPECT_EQ(t[0], 1.0f);
    EXPECT_EQ(t[4], 5.0f);
    ASSERT_EQ(tick_positions(-40, 0, 10, t), 5);
    EXPECT_EQ(t[0], -40.0f);
    EXPECT_EQ(t[4], 0.0f);
}

TEST(Axes, TickLoopsEndOnBadIncrementsAndRanges)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float lo, hi, inc;
        int at_most;
    } cases[] = {
        {0, 10, 0, 0},
        {0, 10, -1, 0},
        {0, 10, nan, 0},
        {10, 0, 1, 0},          // empty range: no tick
        {5, 5, 1, 1},
        {0, inf, 1, 0},
        {1e9f, 2e9f, 1, 1},     // a step too small to advance the float
        {0, 1e7f, 1, MAX_TICKS},
    };
    float t[MAX_TICKS];
    // Only an upper bound is checked. From 0 to 1e7 by 1 there would be ten million ticks, which
    // MAX_TICKS cuts to 4096; at 1e9 neighbouring floats are 64 apart, so adding 1 changes
    // nothing.
    for (const auto& c : cases) EXPECT_LE(tick_positions(c.lo, c.hi, c.inc, t), c.at_most) << c.lo << " " << c.inc;
}

TEST(Axes, DataToScreenAndPixelTruncation)
{
    set_vga_geometry();
    // x spans 0..8 over columns 54..587 and y spans 0..40 over rows 60..380, which makes 8 pixels
    // to a y unit.
    compute_scales(0, 0, 8, 40, 0, 2);
    float x = 0, y = 0;
    data_to_screen(x, y);
    EXPECT_EQ(x, 54.0f);
    EXPECT_EQ(y, 60.0f);
    x = 8;
    y = 40;
    data_to_screen(x, y);
    EXPECT_EQ(x, 587.0f);
    EXPECT_EQ(y, 380.0f);
    EXPECT_EQ(to_screen_pixel(12.9f), 12);
    // Rounding down would give -13 here.
    EXPECT_EQ(to_screen_pixel(-12.9f), -12);
    EXPECT_EQ(to_screen_pixel(1e9f), 32767);
    EXPECT_EQ(to_screen_pixel(-1e9f), -32768);
    EXPECT_EQ(to_screen_pixel(std::numeric_limits<float>::quiet_NaN()), -32768);
    reset_document();
}

#include "chart/render/screen_testing.h"

namespace {
class AxesOnScreen : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        doc.xticks = doc.yticks = 0;
        doc.xaxis = doc.yaxis = 0;
    }
    // Sets both ranges and then recomputes the factors; a test that changes a limit in doc
    // afterwards must call compute_factors again.
    void ranges(float minx, float maxx, float xinc, float miny, float maxy, float yinc)
    {
        doc.minx = minx;
        doc.maxx = maxx;
        doc.xinc = xinc;
        doc.miny = miny;
        doc.maxy = maxy;
        doc.yinc = yinc;
        compute_factors();
    }
};

}  // namespace

TEST_F(AxesOnScreen, AxisLinesThroughZeroOrAtTheLowEnd)
{
    struct Case {
        float miny, maxy;
        int row;
    } cases[] = {{2, 10, 60}, {-10, -2, 60}, {-4, 12, 60 + 80}};
    // In the last case 16 units cover 320 rows, 20 rows each, so 0 lies 4 * 20 = 80 rows above the
    // bottom row 60.
    for (const auto& c : cases) {
        clear_screen();
        ranges(0, 8, 1, c.miny, c.maxy, 1);
        doc.xaxis = 1;
        draw_axes();
        EXPECT_BOX(bounds(lit_pixels()), 54, c.row, 587, c.row);
    }
    clear_screen();
    ranges(-2, 6, 1, 0, 10, 1);
    doc.xaxis = 0;
    doc.yaxis = 1;
    draw_axes();
    const int x0 = screen_x(0);
    EXPECT_BOX(bounds(lit_pixels()), x0, 60, x0, 380);
}

TEST_F(AxesOnScreen, TicksHangBelowFromTheFirstWholeIncrement)
{
    ranges(0.5f, 5, 1, 0, 50, 10);
    doc.xticks = 1;
    draw_axes();
    const PixelSet p = lit_pixels();
    std::set<int> columns;
    // A vertical tick collapses to one column, so the set holds one entry per tick, and a stray or
    // slanted stroke would add others.
    for (auto [x, y] : p) columns.insert(x);
    std::set<int> expected;
    for (float t : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) expected.insert(screen_x(t));
    EXPECT_EQ(columns, expected);
    // One fiftieth of the y range below the axis: 1 unit, 6.4 pixels.
    EXPECT_EQ(bounds(p).y2, 60);
    EXPECT_EQ(bounds(p).y1, screen_y(-1));
}

TEST_F(AxesOnScreen, LabelsWithoutTicksAndTheReverse)
{
    ranges(0, 1, 0.25f, 0, 10, 1);
    doc.xscale = 1;
    draw_axes();
    const PixelSet labels = lit_pixels();
    ASSERT_FALSE(labels.empty());
    // Labels sit a twelfth of the y range below miny, below the plot.
    EXPECT_LT(bounds(labels).y2, 60);
    // A twelfth of the range 10 is about 0.83 units, some 27 pixels below row 60; one more pixel
    // is allowed for rounding.
    EXPECT_GE(bounds(labels).y1, screen_y(-10.0f / 12) - 1);
    clear_screen();
    doc.xscale = 0;
    doc.xticks = 1;
    draw_axes();
    const PixelSet ticks = lit_pixels();
    EXPECT_EQ(bounds(ticks).y2, 60);
    EXPECT_LT(ticks.size(), labels.size());
}

// With no usable increment or an empty range, switching ticks and scales on
// adds no pixel to the axes; a usable one adds some, so the check can fail.
TEST_F(AxesOnScreen, BadIncrementsAndRangesEndWithoutTicks)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Draws the same range twice with the axis lines on both times, so the two pixel sets can
    // differ only by ticks and labels.
    auto with_and_without_ticks = [this](float lo, float hi, float inc) {
        ranges(lo, hi, inc, lo, hi, inc);
        doc.xaxis = doc.yaxis = 1;
        doc.xticks = doc.yticks = doc.xscale = doc.yscale = 0;
        clear_screen();
        draw_axes();
        const PixelSet axes_only = lit_pixels();
        doc.xticks = doc.yticks = doc.xscale = doc.yscale = 1;
        clear_screen();
        draw_axes();
        return std::make_pair(axes_only, lit_pixels());
    };
    struct Case {
        float lo, hi, inc;
    } cases[] = {{0, 10, 0}, {0, 10, -2}, {0, 10, nan}, {10, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << " by " << c.inc);
        const auto [axes_only, with_ticks] = with_and_without_ticks(c.lo, c.hi, c.inc);
        // Keeps the equality below from passing on two blank screens.
        EXPECT_FALSE(axes_only.empty());
        EXPECT_EQ(with_ticks, axes_only);
    }
    const auto [axes_only, with_ticks] = with_and_without_ticks(0, 10, 2);
    EXPECT_GT(with_ticks.size(), axes_only.size());

    // A single-value range and a step too small to matter still end.
    for (const Case& c : {Case{5, 5, 1}, Case{0, 1e9f, 1e-3f}}) {
        // Ticks and scales are still on from the last lambda call. Nothing is compared: the test
        // passes when draw_axes returns, though 1e9 / 1e-3 asks for about 1e12 steps.
        ranges(c.lo, c.hi, c.inc, 0, 10, c.inc);
        draw_axes();
    }
}

TEST_F(AxesOnScreen, LabelsLongerThanTheirBufferAreCut)
{
    // 30 decimals on numbers of 38 digits: 69 characters, cut to 63.
    ranges(0, 3e37f, 1e-30f, 0, 10, 1);
    // Starting at 0 the first label would need just 32 characters; from 1e37 on, every label has
    // 38 digits, a point and 30 decimals.
    doc.minx = 1e37f;
    compute_factors();
    doc.xscale = 1;
    draw_axes();
    const PixelSet p = lit_pixels();
    ASSERT_FALSE(p.empty());
    // 63 characters in cells 8 pixels wide span at most 504 pixels.
    EXPECT_LE(bounds(p).x2 - bounds(p).x1, 63 * 8);
}
