// Scale computation: increments, widened ranges and factors.
#include "chart/render/scales.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/render/render_testing.h"

// Each range is given to x, y and z at once, so one case checks all three sets of stored fields.
TEST(Scales, IncrementsAndWidenedRanges)
{
    struct Case {
        double lo, hi;
        float inc, shown_lo, shown_hi;
    } cases[] = {
        {0, 37, 10, 0, 40},
        {0, 17, 10, 0, 20},
        {0, 16, 1, 0, 16},
        {-37, 0, 10, -40, 0},
        {0, 8, 1, 0, 8},
        {0, 0, 0.1f, 0, 1},
        {-2.5, 7.3, 1, -3, 8},
        {0, 2, 1, 0, 2},
        {0, 0.1, 0.01f, 0, 0.11f},
        {0, 1e6, 1e5f, 0, 1e6f},
    };
    // compute_scales ends by computing the factors, which read plot_box.
    set_vga_geometry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hi);
        compute_scales(c.lo, c.lo, c.hi, c.hi, c.lo, c.hi);
        for (float* f : {&doc.xinc, &doc.yinc, &zinc}) EXPECT_EQ(*f, c.inc);
        for (float* f : {&doc.minx, &doc.miny, &minz}) EXPECT_EQ(*f, c.shown_lo);
        for (float* f : {&doc.maxx, &doc.maxy, &maxz}) EXPECT_EQ(*f, c.shown_hi);
    }
}

// The float nearest 0.01 lies slightly below it, so 0.1 divided by it is just over 10, is rounded
// up to 11 and widens the axis to 0.11.
TEST(Scales, IncrementOfATenthIsTheFloatBelowIt)
{
    set_vga_geometry();
    compute_scales(0, 0, 1, 0.1, 0, 2);
    EXPECT_LT(static_cast<double>(doc.yinc), 0.01);
    EXPECT_GT(0.1 / doc.yinc, 10.0);
    EXPECT_FLOAT_EQ(doc.maxy, 0.11f);
}

// The plot is 533 x 320 pixels. The factor uses the widened range, so y up to 37 is divided by 40
// and gives 8 pixels a unit.
TEST(Scales, FactorsArePixelsPerUnit)
{
    set_vga_geometry();
    compute_scales(0, 0, 8, 37, 0, 2);
    EXPECT_EQ(x_factor, static_cast<float>(533.0 / 8));
    EXPECT_EQ(y_factor, static_cast<float>(320.0 / 40));
    EXPECT_EQ(z_factor, static_cast<float>(533.0 / 2));
}

TEST(Scales, EmptyRangeFromAFileGivesFactorZero)
{
    set_vga_geometry();
    // Ranges are set directly and compute_scales is not called, because it would move the equal
    // ends apart.
    doc.minx = doc.maxx = 5;
    doc.miny = 0;
    doc.maxy = 10;
    compute_factors();
    EXPECT_EQ(x_factor, 0.0f);
    EXPECT_EQ(y_factor, 32.0f);
    reset_document();
}
