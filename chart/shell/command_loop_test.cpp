// Tests of the command loop: the chart kind keys, 3d, exchange, hiding the
// main menu, and keys that do nothing.
#include "chart/shell/command_loop.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "chart/document/document.h"
#include "chart/screen/screen_testing.h"
#include "chart/screen/window.h"
#include "chart/shell/display.h"
#include "chart/shell/menu_windows.h"

namespace {

// Feeds key strings to the real command loop and then checks the shared doc and the window flags.
// Each test starts from a fresh document with the main menu open, as the program does. Within a
// test, state carries over from one run to the next, and several tests rely on that to check that
// a second press undoes the first.
class CommandLoopTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setenv("FG_DISPLAY", "VGA12", 1);
        // Comes before open_window, because start-up gives the menu window its place and text.
        start_display();
        reset_document();
        doc.layout = LAYOUT_GRC;
        doc.chart_kind = KIND_BAR;
        open_window(main_menu_window);
    }
    void TearDown() override
    {
        close_window(main_menu_window);
        reset_document();
        graphics_term();
        unsetenv("FG_DISPLAY");
        ShellTest::TearDown();
    }

    // The keys must include q or Q, since command_loop returns only on that key.
    void run(const std::string& keys)
    {
        fake_keys(keys);
        command_loop();
    }
};

TEST_F(CommandLoopTest, ChartKindKeysInEitherCase)
{
    const struct {
        const char* keys;
        int16_t kind;
    } cases[] = {
        {"Sq", KIND_SCATTER}, {"lQ", KIND_LINE}, {"sLvq", KIND_BAR}, {"SV\rq", KIND_BAR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // Put back for each case, so that no case inherits the kind the one before it left. In
        // "sLvq" the kind passes through scatter and line, and the last key decides.
        doc.chart_kind = KIND_LINE;
        run(c.keys);
        EXPECT_EQ(doc.chart_kind, c.kind);
    }
}

TEST_F(CommandLoopTest, ThreeTogglesDepth)
{
    run("3q");
    EXPECT_EQ(doc.threed, 1);
    run("3q");
    EXPECT_EQ(doc.threed, 0);
    // A value other than 0 or 1 counts as on, so toggling 5 gives 0, not 1 or 4.
    doc.threed = 5;
    run("3q");
    EXPECT_EQ(doc.threed, 0);
}

TEST_F(CommandLoopTest, ExchangeSwapsRowsAndColumns)
{
    // The XY layout maps to itself because there the exchange swaps the columns inside each pair
    // instead.
    const struct {
        int16_t before, after;
    } cases[] = {
        {LAYOUT_GRC, LAYOUT_GCR}, {LAYOUT_GCR, LAYOUT_GRC}, {LAYOUT_GR, LAYOUT_GC},
        {LAYOUT_GC, LAYOUT_GR},   {LAYOUT_XY, LAYOUT_XY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        doc.layout = c.before;
        run("xq");
        EXPECT_EQ(doc.layout, c.after);
        run("XQ");
        EXPECT_EQ(doc.layout, c.before) << "twice gives the layout back";
    }
}

TEST_F(CommandLoopTest, ExchangeInXySwapsEachPairKeepingItsZ)
{
    doc.layout = LAYOUT_XY;
    doc.npairs = 2;
    doc.xy_pairs = static_cast<XyPair*>(std::malloc(2 * sizeof(XyPair)));
    doc.xy_pairs[0] = XyPair{0, 2, -1.0f};
    // The two pairs hold different numbers, so a mix-up between them would show: {3, 1, 2.0} must
    // become {1, 3, 2.0}.
    doc.xy_pairs[1] = XyPair{3, 1, 2.0f};
    run("xq");
    EXPECT_EQ(doc.xy_pairs[0].xcol, 2);
    EXPECT_EQ(doc.xy_pairs[0].ycol, 0);
    EXPECT_EQ(doc.xy_pairs[0].z, -1.0f);
    EXPECT_EQ(doc.xy_pairs[1].xcol, 1);
    EXPECT_EQ(doc.xy_pairs[1].ycol, 3);
    EXPECT_EQ(doc.xy_pairs[1].z, 2.0f);
    run("xq");
    EXPECT_EQ(doc.xy_pairs[0].xcol, 0);
    EXPECT_EQ(doc.xy_pairs[1].xcol, 3);
}

TEST_F(CommandLoopTest, MHidesAndShowsTheMainMenu)
{
    run("mq");
    EXPECT_EQ(main_menu_window.is_open, 0);
    // Continues from the hidden state the first run left, so this M has to open the window again.
    run("Mq");
    EXPECT_EQ(main_menu_window.is_open, 1);
}

TEST_F(CommandLoopTest, MenusLeaveTheMainMenuAsTheyFoundIt)
{
    // Every menu key (each menu ended by the keys that leave it) keeps the
    // main menu open when it was, and hidden when it was.
    const char* const menus[] = {"A\r", "T\r", "R\r", "D1", "K\r", "F\r"};
    for (const char* keys : menus) {
        SCOPED_TRACE(keys);
        run(std::string(keys) + "q");
        EXPECT_EQ(main_menu_window.is_open, 1);
        // The leading m hides the main menu first, so the loop must not reopen it when the menu
        // ends.
        run(std::string("m") + keys + "q");
        EXPECT_EQ(main_menu_window.is_open, 0);
        // Shows the main menu again, because the next round expects to start with it open.
        run("mq");
    }
}

TEST_F(CommandLoopTest, AxesMenuRunsWhileTheMainMenuIsHidden)
{
    // Read beforehand so the test doesn't depend on the default. In "mA1\rq", m hides the main
    // menu, A opens the axes menu, 1 toggles the x axis, Enter leaves and q ends the loop.
    const int16_t xaxis = doc.xaxis;
    run("mA1\rq");
    EXPECT_EQ(doc.xaxis, toggled(xaxis));
    EXPECT_EQ(main_menu_window.is_open, 0);
    EXPECT_EQ(axes_window.is_open, 0);
}

TEST_F(CommandLoopTest, OtherKeysAreIgnoredWithoutABeep)
{
    // The explicit length keeps the zero characters in the string. Without it the string would
    // stop at the first one, and zero would not be tried as a key.
    run(std::string("zZ?\r\x1b\b 9\0", 10) + "q");
    EXPECT_EQ(beeps_heard, 0);
    EXPECT_EQ(doc.chart_kind, KIND_BAR);
    EXPECT_EQ(doc.layout, LAYOUT_GRC);
    EXPECT_EQ(doc.threed, 0);
    EXPECT_EQ(main_menu_window.is_open, 1);
}

TEST_F(CommandLoopTest, ScriptDrivesTheLoopAndQEndsIt)
{
    use_script("s\nx\nq\nl\n");
    command_loop();
    EXPECT_EQ(doc.chart_kind, KIND_SCATTER);
    EXPECT_EQ(doc.layout, LAYOUT_GCR);
    // A line end in the script arrives as Enter, which the loop ignores. What remains is the Enter
    // after q, then l and its Enter.
    EXPECT_EQ(script_keys(), "\rl\r") << "nothing after Q is read";
}

}  // namespace
