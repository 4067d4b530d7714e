// Tests of the plot geometry: the plot box and its aspect correction, and the
// clip box one cell larger.
#include "chart/screen/geometry.h"

#include <gtest/gtest.h>

namespace {

// Checks both box calculations against corners worked out by hand. Each case names a screen, its
// pixel aspect and the expected plot box, all corners included, and the two functions get their
// input as arguments, so no global needs setting.
struct PlotBoxCase {
    const char* what;
    GBox display;
    float aspect;
    GBox plot;
};

void expect_box(const GBox& actual, const GBox& expected)
{
    EXPECT_EQ(actual.x1, expected.x1);
    EXPECT_EQ(actual.y1, expected.y1);
    EXPECT_EQ(actual.x2, expected.x2);
    EXPECT_EQ(actual.y2, expected.y2);
}

TEST(PlotBox, MarginsThenAspectCorrection)
{
    // For the wide pixels the target ratio is 0.6 / 0.5 = 1.2, so x2 becomes 54 + 300 = 354 and
    // the height stays.
    const PlotBoxCase cases[] = {
        {"640 x 480, square pixels: the top comes down", {0, 0, 639, 479}, 1.0f, {54, 60, 586, 379}},
        {"CGA high resolution", {0, 0, 639, 199}, 2.4f, {54, 25, 586, 158}},
        {"Hercules", {0, 0, 719, 347}, 1.552f, {60, 44, 660, 276}},
        {"wide pixels: the right edge comes in", {0, 0, 639, 479}, 0.5f, {54, 60, 354, 420}},
        {"a screen not at the origin", {100, 50, 739, 529}, 1.0f, {154, 110, 686, 429}},
    };
    for (const PlotBoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        expect_box(compute_plot_box(c.display, c.aspect), c.plot);
    }
}

TEST(PlotBox, ClipBoxIsOneCellLarger)
{
    expect_box(grow_by_cell(GBox{54, 25, 586, 158}, GBox{0, 0, 7, 7}), GBox{46, 17, 594, 166});
    // A taller cell moves only the y edges further: 60 - 16 and 379 + 16.
    expect_box(grow_by_cell(GBox{54, 60, 586, 379}, GBox{0, 0, 7, 15}), GBox{46, 44, 594, 395});
}

}  // namespace
