// Axes: label decimals, axis crossings, tick positions and the data mapping.
#include "chart/render/axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart/render/render_testing.h"
#include "chart/render/scales.h"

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
    EXPECT_EQ(axis_crossing(2, 10), 2.0f);
    EXPECT_EQ(axis_crossing(-10, -2), -10.0f);
    EXPECT_EQ(axis_crossing(0, 10), 0.0f);
}

TEST(Axes, TickPositions)
{
    float t[MAX_TICKS];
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
    for (const auto& c : cases) EXPECT_LE(tick_positions(c.lo, c.hi, c.inc, t), c.at_most) << c.lo << " " << c.inc;
}

TEST(Axes, DataToScreenAndPixelTruncation)
{
    set_vga_geometry();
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
    EXPECT_EQ(to_screen_pixel(-12.9f), -12);
    EXPECT_EQ(to_screen_pixel(1e9f), 32767);
    EXPECT_EQ(to_screen_pixel(-1e9f), -32768);
    EXPECT_EQ(to_screen_pixel(std::numeric_limits<float>::quiet_NaN()), -32768);
    reset_document();
}
