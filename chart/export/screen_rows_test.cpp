// The screen packed row by row as 1-bit pixels, against read_dot pixel by
// pixel: screens of random colours in a mode of 16 and one of 256 colours
// (where colours differ from the background in the high bit alone).
#include "chart/export/screen_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "chart/render/render_testing.h"

namespace {

TEST(ScreenRows, EachBitIsWhetherThePixelIsTheBackground)
{
    for (const char* mode : {"VGA12", "VGA13", "HERC"}) {
        SCOPED_TRACE(mode);
        graphics_term();
        ASSERT_TRUE(open_test_display(mode));
        std::mt19937 random(3);
        const uint8_t background = uint8_t(colour_table[0]);
        // Mostly paper, some ink, some colours one bit away from the paper.
        for (uint8_t& p : framebuffer.pixels) {
            const unsigned r = random() % 8;
            p = r < 4 ? background : r < 6 ? uint8_t(random()) : uint8_t(background ^ (0x80u >> (random() % 8)));
            p &= framebuffer.colour_mask;
        }
        const int width = screen_width();
        std::vector<uint8_t> row((size_t(width) + 7) / 8 + 2, 0x55);
        int wrong = 0;
        for (int y = 0; y < screen_height(); ++y) {
            read_screen_row(y, row.data(), row.size());
            for (size_t x = 0; x < 8 * row.size(); ++x) {
                const bool paper = int(x) < width && (read_dot(int(x), y) & 0xFF) == background;
                wrong += ((row[x / 8] & (0x80 >> (x % 8))) != 0) != paper;
            }
        }
        EXPECT_EQ(wrong, 0);
        graphics_term();
    }
}

}  // namespace
