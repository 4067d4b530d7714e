// Test helpers that look at the offscreen display: a fixture with a cleared
// 640 x 480 screen, and the lit pixels of a region.
#pragma once

#include "chart/screen/window.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "chart/render/axes.h"
#include "chart/render/render_testing.h"

using PixelSet = std::set<std::pair<int, int>>;

// Only an exact match with colour entry 7 counts, so a pixel in any other colour reads as unlit.
inline bool lit(int x, int y) { return read_dot(x, y) == colour_table[7]; }

// Both corners belong to the area; a box with x1 > x2 or y1 > y2 gives an empty set.
inline PixelSet lit_pixels(const GBox& area)
{
    PixelSet out;
    for (int y = area.y1; y <= area.y2; ++y)
        for (int x = area.x1; x <= area.x2; ++x)
            if (lit(x, y)) out.insert({x, y});
    return out;
}

inline PixelSet lit_pixels() { return lit_pixels(display_box); }

// The screen pixel of a data coordinate, as the drawing maps it.
inline int screen_x(float x)
{
    // data_to_screen converts both coordinates in place, so the unused one still needs a variable.
    float y = 0;
    data_to_screen(x, y);
    return to_screen_pixel(x);
}

inline int screen_y(float y)
{
    float x = 0;
    data_to_screen(x, y);
    return to_screen_pixel(y);
}

inline void clear_screen() { fill_box(colour_table[0], MODE_REPLACE, -1, display_box); }
inline void light_screen() { fill_box(colour_table[7], MODE_REPLACE, -1, display_box); }

inline GBox bounds(const PixelSet& p)
{
    // Starts inside out so that the first pixel sets all four edges: {(5, 9)} gives 5, 9, 5, 9. An
    // empty set returns this inverted box, so check for emptiness first where that matters.
    GBox b{32767, 32767, -32768, -32768};
    for (auto [x, y] : p) {
        if (x < b.x1) b.x1 = static_cast<int16_t>(x);
        if (y < b.y1) b.y1 = static_cast<int16_t>(y);
        if (x > b.x2) b.x2 = static_cast<int16_t>(x);
        if (y > b.y2) b.y2 = static_cast<int16_t>(y);
    }
    return b;
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        forget_pending_screen();
        // Static, so the display is opened once per process and later tests check the remembered
        // result.
        static const bool open = open_test_display("VGA12");
        ASSERT_TRUE(open);
        set_vga_geometry();
        reset_document();
        // Set after reset_document so that the reset cannot undo them.
        doc.layout = LAYOUT_GRC;
        doc.chart_kind = KIND_BAR;
        clear_screen();
    }
    void TearDown() override { reset_document(); }
};

// Evaluates b once, as it is often a whole pixel scan, and reports each differing edge without
// ending the test.
#define EXPECT_BOX(b, X1, Y1, X2, Y2)                                                       \
    do {                                                                                    \
        const GBox b_ = (b);                                                                \
        EXPECT_EQ(b_.x1, X1);                                                               \
        EXPECT_EQ(b_.y1, Y1);                                                               \
        EXPECT_EQ(b_.x2, X2);                                                               \
        EXPECT_EQ(b_.y2, Y2);                                                               \
    } while (0)
