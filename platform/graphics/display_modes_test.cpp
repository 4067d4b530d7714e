// Tests of the display modes chosen by FG_DISPLAY.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"

namespace {

// Opens the graphics through FG_DISPLAY, as a program would, and checks the globals that
// graphics_init sets against a table of expected modes. The fixture keeps every test headless and
// afterwards closes the graphics and unsets the variable, so no test inherits the mode of another.
// Names that must be refused are tried both through graphics_init and directly on
// find_display_mode.
struct ModeCase {
    const char* name;
    DisplayType type;
    int width, height, foreground, cell_height;
    double aspect;
};

// Written out separately from the table in display_modes.cpp, so a mode changed or added there
// needs the same change here.
const ModeCase mode_cases[] = {
    {"HERC", DISPLAY_HERC, 720, 348, 1, 14, 1.552},
    {"HERCHALF", DISPLAY_HERC, 720, 348, 1, 14, 1.552},
    {"HERCFULL", DISPLAY_HERC, 720, 348, 1, 14, 1.552},
    {"CGAHIRES", DISPLAY_CGAHIRES, 640, 200, 1, 8, 2.4},
    {"CGAMEDRES", DISPLAY_CGAMEDRES, 320, 200, 3, 8, 1.2},
    {"EGACOLOR", DISPLAY_EGACOLOR, 640, 350, 7, 14, 1.371},
    {"EGAECD", DISPLAY_EGACOLOR, 640, 350, 7, 14, 1.371},
    {"EGAMONO", DISPLAY_EGAMONO, 640, 350, 1, 14, 1.371},
    {"VGA11", DISPLAY_VGA11, 640, 480, 1, 16, 1.0},
    {"VGA12", DISPLAY_VGA12, 640, 480, 7, 16, 1.0},
    {"VGA13", DISPLAY_VGA13, 320, 200, 7, 8, 1.2},
    {"EVGAHIRES", DISPLAY_SVGA800, 800, 600, 7, 16, 1.0},
    {"PARADISEHIRES", DISPLAY_SVGA800, 800, 600, 7, 16, 1.0},
    {"VEGAVGAHIRES", DISPLAY_SVGA800, 800, 600, 7, 16, 1.0},
    {"TOSHIBA", DISPLAY_TOSHIBA, 640, 400, 1, 16, 1.2},
    {"8514A", DISPLAY_8514A, 1024, 768, 7, 16, 1.0},
};

class DisplayModesTest : public testing::Test {
protected:
    // Comes before any graphics_init, so that no test needs a window or a terminal.
    void SetUp() override { graphics_headless(true); }
    void TearDown() override
    {
        // Runs even when an ASSERT has left the test early, with a mode still open.
        graphics_term();
        unsetenv("FG_DISPLAY");
    }
};

std::string lower(std::string s)
{
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char may hold.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST_F(DisplayModesTest, EveryNameOpensItsModeInAnyCaseWithOrWithoutThePrefix)
{
    for (const ModeCase& m : mode_cases) {
        // Five spellings of each of the 16 names, so the graphics are opened and closed 80 times.
        for (std::string name : {std::string(m.name), "FG_" + std::string(m.name),
                                 lower(m.name), "fg_" + lower(m.name), "Fg_" + std::string(m.name)}) {
            setenv("FG_DISPLAY", name.c_str(), 1);
            ASSERT_NE(graphics_init(), 0) << name;
            EXPECT_EQ(display_type, m.type) << name;
            EXPECT_EQ(display_box.x1, 0);
            EXPECT_EQ(display_box.y1, 0);
            // Boxes include their last pixel, so a width of 640 ends at 639.
            EXPECT_EQ(display_box.x2, m.width - 1) << name;
            EXPECT_EQ(display_box.y2, m.height - 1) << name;
            EXPECT_EQ(char_box.x2, 7) << name;
            EXPECT_EQ(char_box.y2, m.cell_height - 1) << name;
            EXPECT_EQ(colour_table[0], 0) << name;
            // Entry 7 gives the mode's own foreground: 7 where there are 16 colours, 3 in
            // CGAMEDRES and 1 in the modes of two colours.
            EXPECT_EQ(colour_table[7], m.foreground) << name;
            ASSERT_NE(display_mode, nullptr);
            EXPECT_NEAR(display_mode->pixel_height / display_mode->pixel_width, m.aspect, 1e-9);
            // One element a pixel, even in the modes of two colours.
            EXPECT_EQ(framebuffer.pixels.size(), size_t(m.width) * m.height);
            // The foreground can be drawn and read back as itself.
            draw_dot(colour_table[7], MODE_REPLACE, -1, m.width - 1, m.height - 1);
            // The corner farthest from the origin, so a framebuffer or clip one pixel short would
            // show here.
            EXPECT_EQ(read_dot(m.width - 1, m.height - 1), m.foreground) << name;
            graphics_term();
        }
    }
}

TEST_F(DisplayModesTest, UnsetMeansVga12)
{
    unsetenv("FG_DISPLAY");
    ASSERT_NE(graphics_init(), 0);
    EXPECT_EQ(display_type, DISPLAY_VGA12);
    EXPECT_EQ(display_box.x2, 639);
    EXPECT_EQ(display_box.y2, 479);
}

TEST_F(DisplayModesTest, AnyOtherValueIsRefused)
{
    // Near misses: a prefix alone, twice or misspelt, a name cut short, and spaces, which are not
    // trimmed.
    for (const char* name : {"FG_", "VGA", "VGA14", "FG_FG_VGA12", "VGA12 ", " VGA12", "XVGA12",
                             "FGVGA12", "FG-VGA12", "8514", "CGA"}) {
        setenv("FG_DISPLAY", name, 1);
        EXPECT_EQ(graphics_init(), 0) << "'" << name << "'";
        EXPECT_EQ(find_display_mode(name), nullptr) << name;
    }
    EXPECT_EQ(find_display_mode(nullptr), nullptr);
    EXPECT_EQ(find_display_mode(""), nullptr);
}

TEST_F(DisplayModesTest, SetButEmptyIsUnset)
{
    setenv("FG_DISPLAY", "", 1);
    ASSERT_NE(graphics_init(), 0);
    EXPECT_EQ(display_type, DISPLAY_VGA12);
    unsetenv("FG_DISPLAY");
}

TEST_F(DisplayModesTest, ScreenStartsClearedAndTermIsSafeTwice)
{
    setenv("FG_DISPLAY", "EGACOLOR", 1);
    ASSERT_NE(graphics_init(), 0);
    fill_box(7, MODE_REPLACE, -1, display_box);
    // Initialises again without graphics_term in between; the fill with colour 7 must not survive
    // into the new screen.
    ASSERT_NE(graphics_init(), 0);
    EXPECT_EQ(read_dot(10, 10), 0);
    EXPECT_FALSE(graphics_in_window());
    graphics_term();
    // The second call finds the graphics already closed and must do no harm; TearDown then makes a
    // third.
    graphics_term();
}

}  // namespace
