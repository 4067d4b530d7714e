// The whole-chart redraw: order, an empty chart, a drawer for each kind.
#include "chart/render/redraw.h"

#include "chart/render/key.h"
#include "chart/render/screen_testing.h"
#include "chart/render/series.h"

namespace {
// Fixture that fixes the key's cell, because redraw_chart draws the key too and its position
// outlives a test.
class Redraw : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        key_col = 10;
        key_row = 15;
    }
    void TearDown() override
    {
        free_series_list();
        ScreenTest::TearDown();
    }
};
}  // namespace

TEST_F(Redraw, EmptyChartIsClearedWithOnlyTheKey)
{
    // A table without rows leaves series_list null, so redraw_chart skips axes, series and titles
    // but still draws the key.
    fill_table({"a"}, {});
    build_series();
    ASSERT_EQ(series_list, nullptr);
    // Starting from a fully lit screen makes any spot that redraw_chart fails to clear show up as
    // lit.
    light_screen();
    redraw_chart();
    const PixelSet p = lit_pixels();
    ASSERT_FALSE(p.empty());
    // Everything lit belongs to the key window.
    const GBox b = key_window.box;
    for (auto [x, y] : p) ASSERT_TRUE(x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2) << x << "," << y;
    doc.key = 0;
    redraw_chart();
    EXPECT_TRUE(lit_pixels().empty());
}

TEST_F(Redraw, OtherKindDrawsTheSameSeriesWithAnotherDrawer)
{
    fill_table({"a", "b", "c"}, {{3, 5, 7}});
    build_series();
    // The list head is remembered to show that changing the kind only picks another drawer and
    // does not rebuild the series.
    const SeriesNode* built = series_list;
    PixelSet seen[3];
    for (int kind = 0; kind < 3; ++kind) {
        doc.chart_kind = static_cast<int16_t>(kind);
        redraw_chart();
        seen[kind] = lit_pixels();
        EXPECT_EQ(series_list, built);
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_NE(seen[0], seen[2]);
}
