// Tests of the window monitor in a real X server: Xvfb, started through
// xvfb-run: the window's pixels, read back through SDL, are compared with
// the framebuffer, and the window is fed keys.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/monitor/break.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "platform/monitor/keyboard.h"
#include "platform/monitor/monitors.h"

namespace {

const char* const in_xvfb = "GRAPHICS_TEST_IN_XVFB";

void check_picture_in_the_palette();
void check_resized_window();
void check_window_keys();
void check_window_breaks();

// Outside Xvfb this test starts itself again under xvfb-run; there it does
// the checks, each on a window of its own.
TEST(Window, ShowsTheFramebufferAndTakesKeysUnderXvfb)
{
    if (std::getenv(in_xvfb)) {
        graphics_headless(false);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (auto check : {check_picture_in_the_palette, check_resized_window, check_window_keys,
                           check_window_breaks}) {
            check();
            keyboard_fake(nullptr, 0);
            graphics_term();
            unsetenv("FG_DISPLAY");
        }
        return;
    }
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    // Leak checking stops at the X and GL libraries, which keep what they allocate.
    // A display number of its own, so that other tests' servers started at
    // the same moment do not race it for the first free one; no server reset
    // when one check's window closes before the next one opens.
    std::string display = std::to_string(100 + getpid() % 800);
    std::string command = std::string("env ") + in_xvfb + "=1 ASAN_OPTIONS=detect_leaks=0 "
                          "xvfb-run -a -n " + display + " -s '-screen 0 1280x1024x24 -noreset' '" + self +
                          "' --gtest_filter='Window.ShowsTheFramebufferAndTakesKeysUnderXvfb' </dev/null";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << command;
}

void open_window_mode(const char* mode)
{
    monitor_choose(nullptr);
    setenv("FG_DISPLAY", mode, 1);
    ASSERT_NE(graphics_init(), 0);
    ASSERT_TRUE(graphics_in_window());
}

void draw_test_picture()
{
    const int w = display_box.x2 + 1, h = display_box.y2 + 1;
    for (int c = 0; c < 16; ++c)
        fill_box(c, MODE_REPLACE, -1,
                 GBox{int16_t(c * w / 16), 0, int16_t((c + 1) * w / 16 - 1), int16_t(h / 3)});
    for (int x = 0; x < w; x += 7)
        draw_line_clipped(colour_table[7], MODE_REPLACE, -1, x % 10, GBox{int16_t(x), int16_t(h / 3), int16_t(w - 1 - x), int16_t(h - 1)}, display_box);
    draw_string(colour_table[7], MODE_XOR, -1, 0, 10, h - 30, "Window \x01\xDB", display_box);
    draw_dot(colour_table[7], MODE_REPLACE, -1, 0, h - 1);
    draw_dot(colour_table[7], MODE_REPLACE, -1, w - 1, 0);
}

// Every window pixel shows the colour of the framebuffer pixel it samples,
// and the border around the 4:3 picture is black.
void expect_window_matches_framebuffer()
{
    std::vector<uint32_t> rgb;
    int width = 0, height = 0;
    ASSERT_TRUE(window_read_pixels(rgb, width, height));
    ASSERT_GT(width, 0);
    long wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int fx, fy;
            uint32_t expected = 0;
            if (window_source_pixel(x, y, width, height, fx, fy))
                expected = window_colour(read_dot(fx, fy));
            if (rgb[static_cast<size_t>(y) * width + x] != expected && wrong++ < 5)
                ADD_FAILURE() << "window pixel " << x << "," << y << " is " << std::hex
                              << rgb[static_cast<size_t>(y) * width + x] << " not " << expected;
        }
    EXPECT_EQ(wrong, 0) << "of " << width << "x" << height;
}

void check_picture_in_the_palette()
{
    SCOPED_TRACE("picture in the palette");
    open_window_mode("VGA12");
    draw_test_picture();
    expect_window_matches_framebuffer();
    EXPECT_EQ(window_colour(0), 0x000000u);
    EXPECT_EQ(window_colour(7), 0xAAAAAAu);
    EXPECT_EQ(window_colour(15), 0xFFFFFFu);
}

// A resized window keeps a 4:3 picture in a black border.
void check_resized_window()
{
    SCOPED_TRACE("resized window");
    open_window_mode("CGAHIRES");  // tall pixels: rows are sampled 2.4 times each
    draw_test_picture();
    expect_window_matches_framebuffer();
    window_set_size(900, 500);
    keyboard_fake("k", 1);
    EXPECT_EQ(keyboard_wait_key(), 'k');  // presents at the new size
    expect_window_matches_framebuffer();
    int fx, fy;
    EXPECT_FALSE(window_source_pixel(0, 250, 900, 500, fx, fy));  // left border
    EXPECT_TRUE(window_source_pixel(450, 250, 900, 500, fx, fy));
}

void push_key(SDL_Keycode key, Uint16 mod = KMOD_NONE)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void push_text(const char* text)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

// Keys of the window come as character codes.
void check_window_keys()
{
    SCOPED_TRACE("keys");
    open_window_mode("VGA12");
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    push_key(SDLK_RETURN);
    push_key(SDLK_ESCAPE);
    push_key(SDLK_BACKSPACE);
    push_key(SDLK_TAB);
    push_key(SDLK_RIGHT);
    push_key(SDLK_F1);
    push_key(SDLK_LSHIFT, KMOD_LSHIFT);  // no key of its own
    push_key(SDLK_a, KMOD_LSHIFT);      // its character comes as text
    push_text("A");
    push_text("\xC3\xA9");               // U+00E9, 0x82 in code page 437
    push_key(SDLK_b, KMOD_LCTRL);
    push_text("q");
    const int expected[] = {13, 27, 8, 9, 0, 0, 'A', 0x82, 2, 'q'};
    for (int key : expected)
        EXPECT_EQ(keyboard_wait_key(), key);
}

int breaks = 0;
void count_break() { ++breaks; }

// Closing the window, Ctrl+C and Ctrl+Break are Ctrl-Break.
void check_window_breaks()
{
    SCOPED_TRACE("breaks");
    open_window_mode("VGA12");
    install_break_handler(count_break);
    breaks = 0;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    push_key(SDLK_c, KMOD_LCTRL);
    push_key(SDLK_PAUSE, KMOD_RCTRL);
    push_text("z");
    EXPECT_EQ(keyboard_wait_key(), 'z');
    EXPECT_EQ(breaks, 3);
    install_break_handler(nullptr);
}

}  // namespace
