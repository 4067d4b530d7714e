// Tests of the screen windows: placement in cells, clamping to the screen,
// drawing, putting the picture back, and running out of memory.
#include "chart/screen/window.h"

#include <gmock/gmock.h>

#include <vector>

#include "chart/screen/screen_testing.h"

namespace {

using ::testing::HasSubstr;

// Stripes in colour 7 over the whole screen, so that a wrong put-back shows.
void draw_stripes()
{
    for (int16_t y = display_box.y1; y <= display_box.y2; y += 3)
        fill_box(colour_table[7], MODE_REPLACE, -1, GBox{display_box.x1, y, display_box.x2, y});
}

int count_lit(const GBox& b)
{
    int lit = 0;
    for (int y = b.y1; y <= b.y2; ++y)
        for (int x = b.x1; x <= b.x2; ++x)
            lit += read_dot(x, y) != colour_table[0];
    return lit;
}

struct GeometryCase {
    const char* what;
    int col, row, width, height;
    GBox box;
};

TEST(WindowGeometry, CellsBecomePixelsClampedToTheScreen)
{
    const GBox old_display = display_box, old_char = char_box;
    display_box = GBox{0, 0, 639, 479};
    char_box = GBox{0, 0, 7, 15};
    const GeometryCase cases[] = {
        {"main menu", 10, 0, 60, 6, {80, 0, 560, 96}},
        {"prompt", 5, 10, 70, 4, {40, 160, 600, 224}},
        {"bad value", 18, 16, 39, 2, {144, 256, 456, 288}},
        {"past the right edge", 75, 0, 10, 2, {600, 0, 639, 32}},
        {"past the top", 0, 28, 4, 4, {0, 448, 32, 479}},
        {"left of the screen", -2, 0, 4, 1, {0, 0, 16, 16}},
        {"below the screen", 0, -1, 4, 2, {0, 0, 32, 16}},
        {"the whole screen and more", 0, 0, 80, 30, {0, 0, 639, 479}},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenWindow w{};
        w.is_open = 1;
        set_window_geometry(w, c.col, c.row, c.width, c.height, "text");
        EXPECT_EQ(w.box.x1, c.box.x1);
        EXPECT_EQ(w.box.y1, c.box.y1);
        EXPECT_EQ(w.box.x2, c.box.x2);
        EXPECT_EQ(w.box.y2, c.box.y2);
        EXPECT_EQ(w.col, c.col);
        EXPECT_EQ(w.width, c.width);
        EXPECT_EQ(w.save_under, 1);
        EXPECT_EQ(w.is_open, 0);
        EXPECT_STREQ(w.text, "text");
    }
    display_box = old_display;
    char_box = old_char;
}

class WindowTest : public ShellScreenTest {
protected:
    void TearDown() override
    {
        window_save_box = fg_save;
        ShellScreenTest::TearDown();
    }
};

TEST_F(WindowTest, OpeningDrawsFrameAndTextClosingPutsThePictureBack)
{
    draw_stripes();
    const std::vector<int> before = screen_pixels();
    ScreenWindow w{};
    set_window_geometry(w, 10, 5, 20, 4, "First\n\nThird");
    open_window(w);
    EXPECT_EQ(w.is_open, 1);
    EXPECT_NE(w.saved, nullptr);

    // The frame is lit all round; inside it the stripes are gone.
    for (int x = w.box.x1; x <= w.box.x2; ++x) {
        EXPECT_EQ(read_dot(x, w.box.y1), colour_table[7]);
        EXPECT_EQ(read_dot(x, w.box.y2), colour_table[7]);
    }
    const int cw = char_box.x2 + 1, ch = char_box.y2 + 1;
    auto text_row = [&](int line) {
        int16_t y = static_cast<int16_t>(w.box.y2 - ch * (line + 1));
        return GBox{static_cast<int16_t>(w.box.x1 + 1), y,
                    static_cast<int16_t>(w.box.x2 - 1), static_cast<int16_t>(y + ch - 1)};
    };
    EXPECT_GT(count_lit(text_row(0)), 0) << "first line drawn";
    EXPECT_EQ(count_lit(text_row(1)), 0) << "an empty line leaves a blank row";
    EXPECT_GT(count_lit(text_row(2)), 0) << "third line drawn";
    // The text begins one cell in from the left edge.
    EXPECT_EQ(count_lit(GBox{static_cast<int16_t>(w.box.x1 + 1), static_cast<int16_t>(w.box.y1 + 1),
                             static_cast<int16_t>(w.box.x1 + cw - 1),
                             static_cast<int16_t>(w.box.y2 - 1)}),
              0);

    close_window(w);
    EXPECT_EQ(w.is_open, 0);
    EXPECT_EQ(screen_pixels(), before);
    close_window(w);   // closing a closed window does nothing
    EXPECT_EQ(screen_pixels(), before);
}

TEST_F(WindowTest, OpeningAnOpenWindowKeepsTheFirstPicture)
{
    draw_stripes();
    const std::vector<int> before = screen_pixels();
    ScreenWindow w{};
    set_window_geometry(w, 10, 5, 20, 4, "Menu");
    open_window(w);
    open_window(w);
    close_window(w);
    EXPECT_EQ(screen_pixels(), before);
}

TEST_F(WindowTest, WindowWithoutSaveUnderIsOnlyDrawn)
{
    ScreenWindow w{};
    set_window_geometry(w, 1, 1, 10, 3, "Key");
    w.save_under = 0;
    open_window(w);
    EXPECT_EQ(w.is_open, 0);
    EXPECT_EQ(read_dot(w.box.x1, w.box.y1), colour_table[7]);
    close_window(w);
    EXPECT_EQ(read_dot(w.box.x1, w.box.y1), colour_table[7]);
}

TEST_F(WindowTest, FailingToSaveTheAreaIsFatal)
{
    window_save_box = [](const GBox&) -> SavedBox* { return nullptr; };
    ScreenWindow w{};
    set_window_geometry(w, 10, 5, 20, 4, "1. Toggle key\n2. Move key");
    EXPECT_EXIT(
        {
            capture_output_in_child();
            open_window(w);
        },
        ::testing::ExitedWithCode(1),
        "^fg_save\\(\\) failed\nMenu text:\n1\\. Toggle key\n2\\. Move key\n\nMemory left: [0-9]+\n"
        "\nperror\\(\\): [^\n]*\n"
        "Fatal error in PELTRANE\n\nOut of memory saving menu area\n$");
}

// A put-off screen, replayed: requests to draw (D), windows opened (a b c)
// and closed (A B C), and reads (R), done once drawing at each request and
// once with the drawing put off. Every read sees the same pixels, and the
// put-off run draws no more often.
int chart_version, draws;
void draw_version()
{
    ++draws;
    fill_box(colour_table[0], MODE_REPLACE, -1, display_box);
    for (int16_t y = static_cast<int16_t>(display_box.y1 + chart_version % 5);
         y <= display_box.y2; y = static_cast<int16_t>(y + 5))
        fill_box(colour_table[7], MODE_REPLACE, -1, GBox{display_box.x1, y, display_box.x2, y});
}

std::vector<std::vector<int>> replay(const char* steps, bool put_off, int& ndraws)
{
    ScreenWindow w[3] = {};
    set_window_geometry(w[0], 2, 2, 20, 6, "a");
    set_window_geometry(w[1], 10, 4, 20, 6, "b");
    set_window_geometry(w[2], 30, 1, 20, 20, "c");
    fill_box(colour_table[0], MODE_REPLACE, -1, display_box);
    chart_version = draws = 0;
    std::vector<std::vector<int>> reads;
    for (const char* p = steps; *p; ++p) {
        if (*p == 'D') {
            ++chart_version;
            if (put_off) defer_screen(draw_version, &w[0]);
            else draw_version();
        } else if (*p >= 'a' && *p <= 'c') {
            open_window(w[*p - 'a']);
        } else if (*p >= 'A' && *p <= 'C') {
            close_window(w[*p - 'A']);
        } else if (*p == 'R') {
            draw_pending_screen();
            reads.push_back(screen_pixels());
        }
    }
    draw_pending_screen();
    reads.push_back(screen_pixels());
    for (ScreenWindow& x : w) close_window(x);
    EXPECT_EQ(open_window_count(), 0) << steps;
    ndraws = draws;
    return reads;
}

TEST_F(WindowTest, DrawingPutOffShowsTheSamePictures)
{
    // The state drawn changes (D) only while window a, the one that may be
    // put off, is closed, as the shell does it.
    const struct {
        const char* steps;
        int draws_put_off;
    } cases[] = {
        {"DDDDR", 1},
        {"DaR", 1},
        {"DaADDaR", 1},
        {"DaADbR", 1},
        {"aDAR", 1},          // a window opened before the request is shown
        {"abDBAR", 1},
        {"DabAR", 1},         // b is drawn at once, and the chart under a first
        {"DaADbDBR", 2},
        {"DRaRADRaAR", 2},
        {"DacbCBAD", 2},
    };
    for (const auto& c : cases) {
        int eager_draws = 0, put_off_draws = 0;
        auto eager = replay(c.steps, false, eager_draws);
        auto put_off = replay(c.steps, true, put_off_draws);
        EXPECT_TRUE(eager == put_off) << c.steps;
        EXPECT_EQ(put_off_draws, c.draws_put_off) << c.steps;
    }
}

}  // namespace
