// Test fixture: an offscreen screen in a chosen mode, and ways to look at it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

// Opens FG_DISPLAY=mode offscreen, with no keyboard, for one test.
class ScreenTest : public testing::Test {
protected:
    explicit ScreenTest(const char* mode = "VGA12") : mode_(mode) {}
    void SetUp() override
    {
        graphics_headless(true);
        setenv("FG_DISPLAY", mode_, 1);
        ASSERT_NE(graphics_init(), 0);
    }
    void TearDown() override
    {
        graphics_term();
        unsetenv("FG_DISPLAY");
    }

    static GBox screen() { return display_box; }

    // Every pixel whose colour is not 0.
    static PixelSet lit()
    {
        PixelSet s;
        for (int y = 0; y < framebuffer.height; ++y)
            for (int x = 0; x < framebuffer.width; ++x)
                if (framebuffer.pixels[y * framebuffer.width + x])
                    s.insert({x, y});
        return s;
    }

    static size_t count_lit() { return lit().size(); }

    static std::vector<uint8_t> snapshot() { return {framebuffer.pixels.begin(), framebuffer.pixels.end()}; }

private:
    const char* mode_;
};
