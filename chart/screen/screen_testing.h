// Helpers for the shell's tests: keystroke scripts from strings, an offscreen
// screen, faked keys and counted beeps.
#pragma once

#include "chart/screen/window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chart/screen/beep.h"
#include "chart/screen/keys.h"
#include "platform/graphics/graphics.h"
#include "platform/monitor/keyboard.h"

// Every pixel of the screen, row by row from the bottom.
inline std::vector<int> screen_pixels()
{
    std::vector<int> pixels;
    for (int y = display_box.y1; y <= display_box.y2; ++y)
        for (int x = display_box.x1; x <= display_box.x2; ++x)
            pixels.push_back(read_dot(x, y));
    return pixels;
}

inline int beeps_heard;
inline void count_beep() { ++beeps_heard; }

// Makes text the keystroke script (NUL bytes included).
inline void use_script(const std::string& text)
{
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    start_script(f);
}

inline void fake_keys(const std::string& keys)
{
    keyboard_fake(keys.data(), static_cast<int>(keys.size()));
}

// The keys of the script until it ends.
inline std::string script_keys()
{
    std::string keys;
    for (int key; (key = script_key()) != KEY_NONE;)
        keys += static_cast<char>(key);
    return keys;
}

// Draws offscreen in the given mode, never in a window, with no keyboard
// but the faked keys.
inline bool open_offscreen(const char* mode)
{
    graphics_headless(true);
    setenv("FG_DISPLAY", mode, 1);
    return graphics_init() != 0;
}

// In a death test's child: standard output joins standard error, where the
// death test reads it, and standard input is no terminal.
inline void capture_output_in_child()
{
    std::fflush(stdout);
    dup2(2, 1);
    if (!std::freopen("/dev/null", "r", stdin))
        std::_Exit(101);
}

// Every test starts with no script, no faked keys and counted beeps.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        forget_pending_screen();
        graphics_headless(true);
        end_script();
        beeps_heard = 0;
        beep_sound = count_beep;
        keyboard_fake(nullptr, 0);
    }
    void TearDown() override
    {
        end_script();
        keyboard_fake(nullptr, 0);
        graphics_headless(false);
    }
};

// A ShellTest with the VGA12 screen open offscreen.
class ShellScreenTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(open_offscreen("VGA12"));
    }
    void TearDown() override
    {
        graphics_term();
        ShellTest::TearDown();
    }
};
