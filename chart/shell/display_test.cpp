// Tests of display start-up: the plot geometry it sets, the menu windows, and
// the display chosen by FG_DISPLAY.
#include "chart/shell/display.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "chart/screen/screen_testing.h"
#include "chart/screen/window.h"
#include "chart/shell/menu_windows.h"
#include "platform/graphics/monitor.h"

namespace {

// Starts the display under different FG_DISPLAY names and compares the resulting aspect, plot
// boxes and menu windows with exact pixel values. The cases that end the process, an unknown name
// and an interrupt, run in a child process, where the exit status or signal and the text on
// standard error are checked.
void expect_box(const GBox& actual, const GBox& expected)
{
    EXPECT_EQ(actual.x1, expected.x1);
    EXPECT_EQ(actual.y1, expected.y1);
    EXPECT_EQ(actual.x2, expected.x2);
    EXPECT_EQ(actual.y2, expected.y2);
}

class DisplayTest : public ShellTest {
protected:
    void TearDown() override
    {
        graphics_term();
        unsetenv("FG_DISPLAY");
        ShellTest::TearDown();
    }
};

TEST_F(DisplayTest, StartsVga12WithItsGeometry)
{
    // Lower case is deliberate here: the name must match whatever its case.
    setenv("FG_DISPLAY", "vga12", 1);
    start_display();
    EXPECT_EQ(display_type, DISPLAY_VGA12);
    EXPECT_FLOAT_EQ(aspect, 1.0f);
    expect_box(plot_box, GBox{54, 60, 586, 379});
    expect_box(clip_box, GBox{46, 44, 594, 395});
    expect_box(main_menu_window.box, GBox{80, 0, 560, 96});
    EXPECT_THAT(main_menu_window.text, ::testing::StartsWith("Vertical bar chart"));
    // Cells are 8 by 16 here: column 29 and row 10 give 232 and 160, and 23 by 6 cells more reach
    // 416 and 256.
    expect_box(data_window.box, GBox{232, 160, 416, 256});
    expect_box(files_window.box, GBox{144, 160, 496, 240});
    EXPECT_STREQ(regression_window.text,
                 "1. Toggle Y on X   2. Toggle X on Y\n3. Toggle mean\n\nENTER Finished");
    // Start-up only places the windows, so none may be open yet.
    for (ScreenWindow* w : {&main_menu_window, &data_window, &titles_window, &key_menu_window,
                            &edit_titles_window, &axes_window, &regression_window, &files_window}) {
        EXPECT_EQ(w->save_under, 1);
        EXPECT_EQ(w->is_open, 0);
        EXPECT_NE(w->text, nullptr);
    }
}

TEST_F(DisplayTest, CgaHighResolutionHasTallPixels)
{
    // The name is also accepted with FG_ in front.
    setenv("FG_DISPLAY", "FG_CGAHIRES", 1);
    start_display();
    EXPECT_EQ(display_type, DISPLAY_CGAHIRES);
    EXPECT_FLOAT_EQ(aspect, 2.4f);
    expect_box(plot_box, GBox{54, 25, 586, 158});
    expect_box(clip_box, GBox{46, 17, 594, 166});
    // The main menu's top row is the screen's (row 0 to 6 of 8-pixel cells).
    expect_box(main_menu_window.box, GBox{80, 0, 560, 48});
}

TEST_F(DisplayTest, PixelProportionsGiveTheAspect)
{
    setenv("FG_DISPLAY", "EGACOLOR", 1);
    start_display();
    EXPECT_FLOAT_EQ(aspect, static_cast<float>(display_mode->pixel_height / display_mode->pixel_width));
    // The line above repeats the formula of start_display, while this one pins the actual number,
    // so an error in the mode's proportions would show too.
    EXPECT_NEAR(aspect, 1.371f, 0.001f);
}

TEST_F(DisplayTest, UnknownDisplayIsFatal)
{
    // The whole name has to match: the prefix alone, the beginning of a name and a name with a
    // letter too many are all refused.
    const char* const names[] = {"BOGUS", "FG_", "VGA", "VGA12X"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EXIT(
            {
                capture_output_in_child();
                setenv("FG_DISPLAY", name, 1);
                start_display();
            },
            ::testing::ExitedWithCode(1),
            "^Fatal error in PELTRANE\n\n"
            "Unrecognised display type - need to set FG_DISPLAY\n"
            "Enter e\\.g\\. FG_DISPLAY=HERC peltrane \\.\\.\\. or export FG_DISPLAY=HERC before running peltrane\n"
            "\\(see the manual page, man peltrane, for details\\)\n\n$");
    }
}

// A monitor that says on standard error when the screen goes back to text.
bool open_quiet(const DisplayMode&, std::string&) { return true; }
// Writes straight to descriptor 2, because it is reached from the interrupt handler, where
// buffered output could be lost when the signal kills the process. The count 10 is the nine
// letters and space plus the line end.
void say_closed() { [[maybe_unused]] ssize_t n = write(2, "text mode\n", 10); }
void present_nothing() {}
int no_key() { return KEY_NONE; }
const Monitor telling_monitor = {"telling", open_quiet, say_closed, present_nothing, no_key, false, nullptr};

TEST_F(DisplayTest, CtrlBreakRestoresTextModeAndEndsAsInterrupted)
{
    // The override is set before start_display, which opens the monitor, and only in the child.
    // The interrupt makes the handler close graphics, which prints the line, and then ends the
    // process by SIGINT. The pattern is anchored at both ends, so closing twice would fail the
    // test.
    EXPECT_EXIT(
        {
            monitor_override(&telling_monitor);
            start_display();
            std::raise(SIGINT);
        },
        ::testing::KilledBySignal(SIGINT), "^text mode\n$");
}

}  // namespace
