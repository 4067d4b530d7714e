// Series construction: positions, shades, labels, lines and the ranges handed
// on, for every layout.
#include "chart/render/series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chart/render/render_testing.h"
#include "chart/render/scales.h"

namespace {
// The copies are shallow: points still belongs to the list, so the result must not be used after
// free_series_list or another build_series.
std::vector<PlotSeries> all_series()
{
    std::vector<PlotSeries> out;
    for (SeriesNode* n = series_list; n; n = n->next) out.push_back(n->series);
    return out;
}

// Stops at npoints, not at the size of the array, which has room for missing cells too.
std::vector<float> xs(const PlotSeries& s)
{
    std::vector<float> v;
    for (int i = 0; i < s.npoints; ++i) v.push_back(s.points[i].x);
    return v;
}

std::vector<int> shades(const PlotSeries& s)
{
    std::vector<int> v;
    for (int i = 0; i < s.npoints; ++i) v.push_back(s.points[i].shade);
    return v;
}

const char* label(const PlotSeries& s) { return referenced_text(s.label); }

// The list and the document are globals shared by the tests, so each test must leave both empty.
// The geometry is set first because build_series also computes the scales.
class Series : public ::testing::Test {
protected:
    void SetUp() override { set_vga_geometry(); }
    void TearDown() override { free_series_list(); reset_document(); }
};
}  // namespace

// Each row takes one slot per column plus an empty one, so row 1 starts at 1 * (3 + 1) + 1 = 5.
// Shades are the column number plus 3, which is why the missing cell leaves a jump from 3 to 5.
TEST_F(Series, GroupedByRowPlacesEachCellInItsSlot)
{
    fill_table({"a", "b", "c"}, {{1, 2, 3}, {4, M, 6}});
    build_series();
    auto s = all_series();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(xs(s[0]), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(shades(s[0]), (std::vector<int>{3, 4, 5}));
    // The missing middle cell leaves slot 6 empty; 7 keeps its place.
    EXPECT_EQ(xs(s[1]), (std::vector<float>{5, 7}));
    EXPECT_EQ(shades(s[1]), (std::vector<int>{3, 5}));
    EXPECT_STREQ(label(s[0]), "R0");
    EXPECT_EQ(s[0].label_x, 1.0f);
    EXPECT_EQ(s[1].label_x, 5.0f);
    // The lines reach 0.7 beyond the outer slots: 5 - 0.7 and 7 + 0.7. Their style is the row
    // number plus 3, and the mean counts only the stored values, (4 + 6) / 2.
    EXPECT_FLOAT_EQ(s[1].mean_line.x1, 4.3f);
    EXPECT_FLOAT_EQ(s[1].mean_line.x2, 7.7f);
    EXPECT_EQ(s[1].mean_line.style, 4);
    EXPECT_FLOAT_EQ(s[1].mean_line.y1, 5.0f);
    EXPECT_EQ(doc.minx, 0.0f);
    EXPECT_EQ(doc.maxx, 8.0f);
    EXPECT_EQ(doc.xinc, 1.0f);
    EXPECT_EQ(doc.miny, 0.0f);
    EXPECT_EQ(doc.maxy, 6.0f);
    EXPECT_STREQ(referenced_text(x_axis_title), doc.titlec);
    // Compares addresses, not letters: the title must refer to the document's own text for edits
    // to show.
    EXPECT_EQ(x_axis_title != nullptr && *x_axis_title == doc.titlec, true);
}

// Layout, series count, first series' x and shades, label, x range.
struct LayoutCase {
    int16_t layout;
    size_t nseries;
    std::vector<float> first_x;
    std::vector<int> first_shades;
    const char* first_label;
    float maxx;
};

// The right end is the number of groups times their slots plus one: 2 * (3 + 1) = 8, 3 * (2 + 1) =
// 9, and for the stacked layouts, with one slot a group, 2 * 2 = 4 and 3 * 2 = 6.
TEST_F(Series, EveryTableLayout)
{
    const LayoutCase cases[] = {
        {LAYOUT_GRC, 2, {1, 2, 3}, {3, 4, 5}, "R0", 8},
        {LAYOUT_GCR, 3, {1, 2}, {3, 4}, "a", 9},
        {LAYOUT_GR, 2, {1, 1, 1}, {3, 3, 3}, "R0", 4},
        {LAYOUT_GC, 3, {1, 1}, {3, 3}, "a", 6},
    };
    for (const auto& c : cases) {
        fill_table({"a", "b", "c"}, {{1, 2, 3}, {4, 5, 6}});
        doc.layout = c.layout;
        build_series();
        auto s = all_series();
        SCOPED_TRACE(layout_names[c.layout]);
        ASSERT_EQ(s.size(), c.nseries);
        EXPECT_EQ(xs(s[0]), c.first_x);
        EXPECT_EQ(shades(s[0]), c.first_shades);
        EXPECT_STREQ(label(s[0]), c.first_label);
        EXPECT_EQ(doc.maxx, c.maxx);
        // Layouts grouped by row take the x title from titlec, those grouped by column from
        // titleg.
        const bool rows = c.layout == LAYOUT_GRC || c.layout == LAYOUT_GR;
        EXPECT_EQ(*x_axis_title, rows ? doc.titlec : doc.titleg);
        EXPECT_EQ(*y_axis_title, doc.titlev);
        free_series_list();
    }
}

// All points share x = 1, so neither regression has a slope and all three lines lie at (1 + 2 + 6)
// / 3 = 3, from 1 - 0.7 to 1 + 0.7.
TEST_F(Series, StackedLayoutsDrawEveryLineAtTheMean)
{
    fill_table({"a", "b", "c"}, {{1, 2, 6}});
    doc.layout = LAYOUT_GR;
    build_series();
    const PlotSeries& s = series_list->series;
    for (const SeriesLine& l : {s.yonx_line, s.xony_line, s.mean_line}) {
        EXPECT_FLOAT_EQ(l.x1, 0.3f);
        EXPECT_FLOAT_EQ(l.x2, 1.7f);
        EXPECT_FLOAT_EQ(l.y1, 3.0f);
        EXPECT_FLOAT_EQ(l.y2, 3.0f);
        EXPECT_EQ(l.style, 3);
    }
}

// A row of missing cells keeps its node at the head of the list, so the rows after it keep their
// places and labels.
TEST_F(Series, RowWithoutValuesStillGivesSeriesAndLabelButNoLines)
{
    fill_table({"a", "b"}, {{M, M}, {1, 2}});
    build_series();
    const PlotSeries& s = series_list->series;
    EXPECT_EQ(s.npoints, 0);
    EXPECT_STREQ(label(s), "R0");
    EXPECT_TRUE(std::isnan(s.mean_line.y1));
    EXPECT_TRUE(std::isnan(s.yonx_line.y1));
}

// Index 99 is the hundredth row and the last with a label. After it the reference is still valid
// but the text it yields is null.
TEST_F(Series, RowsFromTheHundredAndFirstHaveNoLabel)
{
    std::vector<std::vector<float>> rows(102, std::vector<float>{1});
    fill_table({"a"}, rows);
    build_series();
    auto s = all_series();
    ASSERT_EQ(s.size(), 102u);
    EXPECT_STREQ(label(s[99]), "R99");
    EXPECT_EQ(label(s[100]), nullptr);
    EXPECT_EQ(label(s[101]), nullptr);
}

TEST_F(Series, LabelsFollowEditedTitles)
{
    fill_table({"a"}, {{1}});
    build_series();
    // The label holds the address of this entry, not the text, so replacing the pointer is enough.
    // The new text comes from strdup to match the free used on the old one.
    std::free(doc.table.row_titles[0]);
    doc.table.row_titles[0] = strdup("edited");
    EXPECT_STREQ(label(series_list->series), "edited");
}

// The ends move outward to round values: 37 to 40, -2.5 to -3, 7.3 to 8. Values that are all zero
// still get a range of 1, so the range has a width to scale by.
TEST_F(Series, YRangeAlwaysContainsZero)
{
    struct Case {
        std::vector<float> values;
        float miny, maxy;
    } cases[] = {
        {{3, 37, 12}, 0, 40},
        {{-3, -37}, -40, 0},
        {{-2.5f, 7.3f}, -3, 8},
        {{0, 0}, 0, 1},
    };
    for (const auto& c : cases) {
        fill_table({"a", "b", "c"}, {c.values});
        build_series();
        EXPECT_EQ(doc.miny, c.miny);
        EXPECT_EQ(doc.maxy, c.maxy);
        free_series_list();
    }
}

// The products of the deviations sum to 4, the squares of x to 2 and those of y to 8, giving
// slopes of 4 / 2 = 2 and 4 / 8 = 0.5.
TEST_F(Series, RegressionOfAStraightLine)
{
    PlotPoint p[] = {{1, 3, 1, 3}, {2, 5, 1, 3}, {3, 7, 1, 3}};
    const Regression r = compute_regression(3, p);
    EXPECT_FLOAT_EQ(r.mean_x, 2);
    EXPECT_FLOAT_EQ(r.mean_y, 5);
    EXPECT_FLOAT_EQ(r.b_yx, 2);
    EXPECT_FLOAT_EQ(r.b_xy, 0.5f);
}

// A single point has no spread in x or y, so both denominators are zero while the means remain
// valid. With no points even the means are NaN.
TEST_F(Series, RegressionWithZeroDenominatorsGivesFlatLines)
{
    PlotPoint one[] = {{2, 4, 1, 3}};
    Regression r = compute_regression(1, one);
    EXPECT_EQ(r.b_yx, 0.0f);
    EXPECT_EQ(r.b_xy, 0.0f);
    EXPECT_EQ(r.mean_y, 4.0f);
    EXPECT_TRUE(std::isnan(compute_regression(0, one).mean_y));

    // All y equal: the line of x on y falls onto the mean line.
    fill_table({"a", "b", "c"}, {{5, 5, 5}});
    build_series();
    const PlotSeries& s = series_list->series;
    EXPECT_FLOAT_EQ(s.xony_line.y1, 5);
    EXPECT_FLOAT_EQ(s.xony_line.y2, 5);
    EXPECT_FLOAT_EQ(s.yonx_line.y1, 5);
}

// The points lie exactly on one line, so the regressions of y on x and of x on y must coincide;
// the mean line stays flat at 3.
TEST_F(Series, GroupedLinesFollowTheRegression)
{
    fill_table({"a", "b", "c"}, {{1, 3, 5}});
    build_series();
    const PlotSeries& s = series_list->series;
    // y = 2x - 1 over x = 1, 2, 3; ends at 0.3 and 3.7.
    EXPECT_FLOAT_EQ(s.yonx_line.y1, -0.4f);
    EXPECT_FLOAT_EQ(s.yonx_line.y2, 6.4f);
    EXPECT_FLOAT_EQ(s.xony_line.y1, -0.4f);
    EXPECT_FLOAT_EQ(s.mean_line.y2, 3.0f);
}

// A row counts only when both its x and y are present, so two of the four are dropped. A pair
// depth of -1 is a fixed depth of 1, with maxz at twice that. Unlike in the table layouts, the
// lines end at the outermost x values, 1 and 5.
TEST_F(Series, XyPairWithoutDepthMatchesTheTableLayouts)
{
    fill_table({"x", "y"}, {{1, 2}, {3, M}, {M, 4}, {5, 6}});
    set_pairs({{0, 1, -1.0f}});
    build_series();
    auto s = all_series();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(xs(s[0]), (std::vector<float>{1, 5}));
    EXPECT_EQ(s[0].points[0].z, 1.0f);
    EXPECT_EQ(s[0].points[0].shade, 3);
    EXPECT_EQ(label(s[0]), nullptr);
    EXPECT_EQ(minz, 0.0f);
    EXPECT_EQ(maxz, 2.0f);
    EXPECT_EQ(zinc, 1.0f);
    EXPECT_STREQ(referenced_text(x_axis_title), "x");
    EXPECT_STREQ(referenced_text(y_axis_title), "y");
    EXPECT_FLOAT_EQ(s[0].mean_line.x1, 1);
    EXPECT_FLOAT_EQ(s[0].mean_line.x2, 5);
}

// The sign of the third number picks the source: negative is the depth itself, zero means 1, and
// positive is a column counted from 1, while the x and y columns count from 0. A missing depth
// cell, as in the second row, also gives 1.
TEST_F(Series, XyDepthFromThePair)
{
    struct Case {
        float pair_z;
        float first_z;
        float maxz_at_least;
    } cases[] = {
        {-3.0f, 3.0f, 6.0f},   // fixed depth, range reaches twice it
        {0.0f, 1.0f, 1.0f},
        {3.0f, 7.0f, 7.0f},    // depth from column 3
        {9.0f, 1.0f, 1.0f},    // a column outside the table reads as missing
    };
    for (const auto& c : cases) {
        fill_table({"x", "y", "z"}, {{1, 2, 7}, {2, 3, M}});
        set_pairs({{0, 1, c.pair_z}});
        build_series();
        SCOPED_TRACE(c.pair_z);
        const PlotSeries& s = series_list->series;
        ASSERT_EQ(s.npoints, 2);
        EXPECT_EQ(s.points[0].z, c.first_z);
        EXPECT_EQ(s.points[1].z, c.pair_z < 0 ? c.first_z : 1.0f);
        // Only a lower bound, so the test does not depend on how the end of the depth range is
        // rounded.
        EXPECT_GE(maxz, c.maxz_at_least);
        EXPECT_EQ(minz, 0.0f);
        free_series_list();
    }
}

// The x range grows as pairs are added: the first pair's lines span 1 to 3, the second's 1 to 20,
// though its own points start at 10. Column titles serve a single pair only.
TEST_F(Series, SecondXyPairSpansBothPairsAndTakesTheDocumentTitles)
{
    fill_table({"a", "b", "c"}, {{1, 2, 10}, {3, 4, 20}});
    set_pairs({{0, 1, -1.0f}, {2, 1, -1.0f}});
    build_series();
    auto s = all_series();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_FLOAT_EQ(s[0].yonx_line.x1, 1);
    EXPECT_FLOAT_EQ(s[0].yonx_line.x2, 3);
    EXPECT_FLOAT_EQ(s[1].yonx_line.x1, 1);
    EXPECT_FLOAT_EQ(s[1].yonx_line.x2, 20);
    EXPECT_EQ(s[1].points[0].shade, 4);
    EXPECT_EQ(s[1].yonx_line.style, 4);
    EXPECT_EQ(*x_axis_title, doc.titleg);
    EXPECT_EQ(*y_axis_title, doc.titlev);
    EXPECT_EQ(doc.maxx, 20.0f);
}

// One column outside the table is enough to leave every row incomplete. Each pair still yields a
// series, and with no points at all the x range falls back to 0 to 1.
TEST_F(Series, XyPairOutsideTheTableReadsNoCell)
{
    fill_table({"a", "b"}, {{1, 2}});
    set_pairs({{-1, 1, -1.0f}, {0, 5, -1.0f}, {32000, -32000, 5000.0f}});
    build_series();
    auto s = all_series();
    ASSERT_EQ(s.size(), 3u);
    for (const auto& one : s) EXPECT_EQ(one.npoints, 0);
    EXPECT_EQ(doc.minx, 0.0f);
    EXPECT_EQ(doc.maxx, 1.0f);
}

// The two titles are looked up separately, so a bad x column leaves the y title in place.
TEST_F(Series, XyOnePairOutsideTheTableHasNoTitles)
{
    fill_table({"a", "b"}, {{1, 2}});
    set_pairs({{7, 1, -1.0f}});
    build_series();
    EXPECT_EQ(referenced_text(x_axis_title), nullptr);
    EXPECT_STREQ(referenced_text(y_axis_title), "b");
}

// No rows means a null list, not a node without points, yet the ranges are still set to end at 1.
TEST_F(Series, EmptyTableGivesNoSeries)
{
    fill_table({}, {});
    build_series();
    EXPECT_EQ(series_list, nullptr);
    EXPECT_EQ(doc.maxx, 1.0f);
    EXPECT_EQ(doc.maxy, 1.0f);
}
