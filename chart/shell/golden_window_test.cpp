// Golden pictures of the shell's windows: the main menu over a picture, and a
// prompt over it with its answer and block cursor, as the user sees them while
// a key is awaited.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chart/render/golden_testing.h"
#include "chart/screen/screen_testing.h"
#include "chart/screen/window.h"
#include "chart/shell/display.h"
#include "chart/shell/menu_windows.h"
#include "chart/shell/prompt.h"
#include "platform/graphics/monitor.h"

namespace {

// The screen as it was shown when the last key was asked for.
Picture shown;
bool open_quiet(const DisplayMode&, std::string&) { return true; }
void close_quiet() {}
void remember_screen() { shown = capture_screen(); }
int no_key() { return KEY_NONE; }
const Monitor remembering_monitor = {"remembering", open_quiet, close_quiet, remember_screen,
                                     no_key, false, nullptr};

// Empty when picture matches chart/shell/testdata/NAME.png; UPDATE_GOLDEN=1
// writes it instead.
std::string compare_picture(const std::string& name, const Picture& actual)
{
    const std::string golden = source_path("chart/shell/testdata/" + name + ".png");
    const char* update = std::getenv("UPDATE_GOLDEN");
    if (update && *update) {
        write_png(golden, actual);
        return "";
    }
    Picture expected;
    if (!read_png(golden, expected))
        return "no reference picture " + golden;
    if (expected.width != actual.width || expected.height != actual.height)
        return "reference picture has another size";
    size_t differ = 0;
    for (size_t i = 0; i < actual.grey.size(); ++i)
        differ += (actual.grey[i] != 0) != (expected.grey[i] != 0);
    if (differ == 0)
        return "";
    const std::string out = "/tmp/" + name + ".actual.png";
    write_png(out, actual);
    return std::to_string(differ) + " pixels differ from " + golden + "\n  actual picture: " + out +
           "\n  if the change is intended: UPDATE_GOLDEN=1 SOURCE_DIR=" + source_path("") +
           " <build>/chart/chart_tests --gtest_filter='GoldenWindow*'";
}

class GoldenWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        monitor_override(&remembering_monitor);
        setenv("FG_DISPLAY", "VGA12", 1);
        start_display();
        // A picture under the windows: diagonal stripes.
        for (int16_t x = 0; x <= display_box.x2; x += 7)
            draw_line_clipped(colour_table[7], MODE_REPLACE, -1, 0,
                              GBox{x, 0, static_cast<int16_t>(x + 300), 300}, display_box);
    }
    void TearDown() override
    {
        close_window(main_menu_window);
        graphics_term();
        monitor_override(nullptr);
        unsetenv("FG_DISPLAY");
        ShellTest::TearDown();
    }
};

TEST_F(GoldenWindowTest, PromptOverTheMainMenu)
{
    open_window(main_menu_window);
    char text[100] = "GRAPH.ME";
    fake_keys("\b\bdat\r");
    ASSERT_EQ(prompt_input("Enter text file name:", text, 20), 1);
    EXPECT_STREQ(text, "GRAPH.dat");
    EXPECT_EQ(compare_picture("prompt_over_main_menu", shown), "");
    // Gone again: only the main menu is left over the stripes.
    EXPECT_EQ(compare_picture("main_menu", capture_screen()), "");
}

}  // namespace
