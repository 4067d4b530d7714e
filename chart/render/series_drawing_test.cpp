// Series drawing: bars on zero and clamped, markers and lines by shade, 3d
// depth offsets and drop lines, series lines and labels.
#include "chart/render/series_drawing.h"

#include <cmath>
#include <limits>
#include <vector>

#include "chart/render/axes.h"
#include "chart/render/scales.h"
#include "chart/render/screen_testing.h"
#include "chart/render/markers.h"
#include "chart/render/shades.h"

namespace {
class SeriesDrawing : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        doc.xtitles = 0;
    }
    PlotSeries series(std::vector<PlotPoint> pts)
    {
        points = std::move(pts);
        PlotSeries s{};
        s.npoints = static_cast<int16_t>(points.size());
        s.points = points.data();
        s.label = no_text;
        return s;
    }
    std::vector<PlotPoint> points;
};

}  // namespace

TEST_F(SeriesDrawing, BarsStandOnZeroUpOrDown)
{
    compute_scales(0, -10, 4, 10, 0, 2);
    draw_bar_series(series({{1, 5, 1, 2}, {3, -5, 1, 2}}));
    // x 0.5..1.5 and 2.5..3.5; plot 533 px over 4 units; y 320 px over 20.
    EXPECT_BOX(bounds(lit_pixels(box_of(54, 60, 320, 379))), screen_x(0.5f), screen_y(0), screen_x(1.5f), screen_y(5));
    EXPECT_BOX(bounds(lit_pixels(box_of(321, 60, 586, 379))), screen_x(2.5f), screen_y(-5), screen_x(3.5f), screen_y(0));
}

TEST_F(SeriesDrawing, BarsBelowAHandSetRangeAreCutAtThePlotBox)
{
    compute_scales(0, 0, 4, 10, 0, 2);
    doc.miny = 2;
    doc.maxy = 10;
    compute_factors();
    draw_bar_series(series({{1, 5, 1, 2}, {2, 1, 1, 2}, {3, 20, 1, 2}}));
    const PixelSet first = lit_pixels(box_of(54, 0, screen_x(1.5f) + 1, 479));
    EXPECT_BOX(bounds(first), screen_x(0.5f), 60, screen_x(1.5f), screen_y(5));
    // The bar of 1 lies wholly below the range: nothing.
    EXPECT_TRUE(lit_pixels(box_of(screen_x(1.5f) + 2, 0, screen_x(2.5f) - 1, 479)).empty());
    // The bar of 20 ends at the top of the plot box.
    EXPECT_EQ(bounds(lit_pixels(box_of(screen_x(2.5f), 0, 639, 479))).y2, 379);
}

TEST_F(SeriesDrawing, DocumentShadeOverridesEveryPointAndLine)
{
    compute_scales(0, 0, 4, 10, 0, 2);
    doc.shade = 5;
    doc.mean = 1;
    PlotSeries s = series({{2, 5, 1, 3}});
    s.mean_line = SeriesLine{0.3f, 8, 3.7f, 8, 3};
    doc.chart_kind = KIND_SCATTER;
    draw_scatter_series(s);
    const PixelSet all = lit_pixels();
    clear_screen();
    draw_marker(screen_x(2), screen_y(5), 5);
    GBox l = box_of(screen_x(0.3f), screen_y(8), screen_x(3.7f), screen_y(8));
    draw_shaded_line(l, 5);
    EXPECT_EQ(all, lit_pixels());
}

TEST_F(SeriesDrawing, DepthOffsetOfThreeDPoints)
{
    compute_scales(0, 0, 8, 40, 0, 2);
    const DepthPoint d = depth_shifted(PlotPoint{4, 10, 1, 3});
    // z of 1 over a depth range of 2: half the plot width, 266.5 px.
    float x = d.x, y = d.y;
    data_to_screen(x, y);
    float x0 = 4, y0 = 10;
    data_to_screen(x0, y0);
    EXPECT_NEAR(x - x0, 0.15 * 266.5, 1e-3);
    EXPECT_NEAR(y - y0, 0.2 * 266.5, 1e-3);
    float fx = d.x, fy = d.foot_y;
    data_to_screen(fx, fy);
    EXPECT_NEAR(fy - 60, 0.2 * 266.5, 1e-3);
}

TEST_F(SeriesDrawing, ThreeDScatterStandsOnDropLines)
{
    compute_scales(0, 0, 8, 40, 0, 2);
    doc.threed = 1;
    draw_scatter_series(series({{2, 10, 1, 3}}));
    const DepthPoint d = depth_shifted(PlotPoint{2, 10, 1, 3});
    const int x = screen_x(d.x);
    const PixelSet column = lit_pixels(box_of(x, 0, x, 479));
    EXPECT_EQ(bounds(column).y1, screen_y(d.foot_y));
    EXPECT_GE(bounds(column).y2, screen_y(d.y));
}

TEST_F(SeriesDrawing, LinesJoinStoredPointsWithTheShadeOfTheFirst)
{
    compute_scales(0, 0, 8, 40, 0, 2);
    draw_line_series(series({{1, 10, 1, 3}, {3, 10, 1, 5}, {5, 30, 1, 4}}));
    PixelSet drawn = lit_pixels();
    clear_screen();
    GBox a = box_of(screen_x(1), screen_y(10), screen_x(3), screen_y(10));
    GBox b = box_of(screen_x(3), screen_y(10), screen_x(5), screen_y(30));
    draw_shaded_line(a, 3);
    draw_shaded_line(b, 5);
    EXPECT_EQ(drawn, lit_pixels());
}

// The flat line graph puts each point on the screen once and draws the
// lines in runs: the same pixels as each line drawn by draw_data_line, over
// many dashed lines up and down few columns, lines that leave the plot and
// points that are not finite numbers, with and without the document's shade.
TEST_F(SeriesDrawing, FlatLinesMatchEachLineDrawnByItself)
{
    compute_scales(0, -5, 400, 20, 0, 2);
    std::vector<PlotPoint> pts;
    for (int i = 0; i < 600; ++i) {
        const float x = static_cast<float>(i / 50 * 37 % 400) + static_cast<float>(i % 50) * 0.01f;
        float y = static_cast<float>((i * 37) % 97 - 20) / 4;
        if (i % 61 == 7) y = 1e30f;                     // far outside the plot
        if (i % 83 == 11) y = std::nanf("");            // lines to it are not drawn
        if (i % 97 == 5) y = std::numeric_limits<float>::infinity();
        pts.push_back({x, y, 1, static_cast<int16_t>(i % 13)});
    }
    for (int shade : {0, 6}) {
        doc.shade = static_cast<int16_t>(shade);
        clear_screen();
        draw_line_series(series(pts));
        const PixelSet drawn = lit_pixels();
        clear_screen();
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            draw_data_line(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, effective_shade(pts[i].shade));
        EXPECT_EQ(drawn, lit_pixels()) << "document shade " << shade;
    }
}

TEST_F(SeriesDrawing, LineWithOnePointDrawsOnlyItsDropLineInThreeD)
{
    compute_scales(0, 0, 8, 40, 0, 2);
    draw_line_series(series({{1, 10, 1, 3}}));
    EXPECT_TRUE(lit_pixels().empty());
    doc.threed = 1;
    draw_line_series(series({{1, 10, 1, 3}}));
    const PixelSet p = lit_pixels();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(bounds(p).x1, bounds(p).x2);
    draw_line_series(series({}));
}

TEST_F(SeriesDrawing, SeriesLinesDashedByTheirStyle)
{
    compute_scales(0, 0, 8, 40, 0, 2);
    doc.yonx = doc.xony = doc.mean = 1;
    PlotSeries s = series({});
    s.yonx_line = SeriesLine{1, 0, 7, 40, 1};
    s.xony_line = SeriesLine{1, 40, 7, 0, 1};
    s.mean_line = SeriesLine{1, 20, 7, 20, 7};   // line type 5, 0xFF24
    draw_bar_series(s);
    // The mean line in shade 7: eight pixels on, then a gap.
    const int y = screen_y(20);
    const int x0 = screen_x(1);
    for (int k = 0; k < 8; ++k) EXPECT_TRUE(lit(x0 + k, y)) << k;
    EXPECT_FALSE(lit(x0 + 8, y));
}

TEST_F(SeriesDrawing, LabelsDropByKind)
{
    compute_scales(0, 0, 8, 120, 0, 2);
    doc.xtitles = 1;
    static const char* const text = "Lab";
    PlotSeries s = series({});
    s.label = &text;
    s.label_x = 2;
    struct Case {
        void (*draw)(const PlotSeries&);
        double drop;
    } cases[] = {{draw_bar_series, 10}, {draw_line_series, 10}, {draw_scatter_series, 12}};
    for (const auto& c : cases) {
        light_screen();
        c.draw(s);
        PixelSet dark;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (!lit(x, y)) dark.insert({x, y});
        EXPECT_EQ(bounds(dark).x1, screen_x(2));
        EXPECT_EQ(bounds(dark).y1, screen_y(static_cast<float>(-c.drop)));
    }
    doc.xtitles = 0;
    light_screen();
    draw_bar_series(s);
    EXPECT_EQ(lit_pixels().size(), 640u * 480u);
}
