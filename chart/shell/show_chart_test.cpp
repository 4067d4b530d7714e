// The shell's chart on screen: a redraw keeps the main menu on top, and an
// error in the data file ends the program with the reader's message.
#include "chart/shell/show_chart.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "chart/document/reading_testing.h"
#include "chart/render/key.h"
#include "chart/render/redraw.h"
#include "chart/render/screen_testing.h"
#include "chart/render/series.h"
#include "chart/shell/menu_windows.h"

namespace {
class ShowChart : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        set_window_geometry(main_menu_window, 10, 0, 60, 6, "Vertical bar chart\nQuit");
        key_col = 10;
        key_row = 15;
    }
    void TearDown() override
    {
        close_window(main_menu_window);
        free_series_list();
        ScreenTest::TearDown();
    }
};

TEST_F(ShowChart, MenuStaysOnTopWhenOpenAndHiddenWhenHidden)
{
    fill_table({"a", "b"}, {{30, 40}, {10, 20}});
    doc.yscale = 1;
    build_series();
    redraw_chart();
    const PixelSet without_menu = lit_pixels();
    open_window(main_menu_window);
    const GBox m = main_menu_window.box;
    const PixelSet menu_drawn = lit_pixels(m);
    show_chart();
    draw_pending_screen();
    EXPECT_EQ(main_menu_window.is_open, 1);
    EXPECT_EQ(lit_pixels(m), menu_drawn);
    // Closing it gives back the chart as drawn without it.
    close_window(main_menu_window);
    EXPECT_EQ(lit_pixels(), without_menu);
    show_chart();
    draw_pending_screen();
    EXPECT_EQ(main_menu_window.is_open, 0);
    EXPECT_EQ(lit_pixels(), without_menu);
}

// The real fatal path: the banner, the file, the line and the message on
// standard error, status 1.
TEST(LoadChartDeathTest, AnErrorInTheFileIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto read_bad_file = [] {
        reset_document();
        FILE* f = file_with("TITLEG:\nTITLEG:A\n1,2\n");
        if (!std::freopen("/dev/null", "r", stdin))
            std::_Exit(101);
        load_chart(f, "bad.me");
        std::exit(0);
    };
    EXPECT_EXIT(read_bad_file(), testing::ExitedWithCode(1),
                "Fatal error in PELTRANE\n\nbad.me:3: Too many values in a row\n");
}

}  // namespace
