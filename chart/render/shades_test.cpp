// Shades: pattern bits anchored to the screen and dash styles.
#include "chart/render/shades.h"

#include <gtest/gtest.h>

TEST(Shades, LineTypesRepeatEveryEightShades)
{
    struct Case {
        int shade, type;
    } cases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 1}, {5, 3}, {10, 8}, {11, 1}, {18, 8}, {19, 1}};
    for (const auto& c : cases) EXPECT_EQ(shade_line_type(c.shade), c.type) << c.shade;
    EXPECT_EQ(shade_pattern(3), 0);
    EXPECT_EQ(shade_pattern(11), 0);
    EXPECT_EQ(shade_pattern(10), 7);
}

TEST(Shades, PatternBitsByScreenColumnAndRow)
{
    // Column x picks byte x mod 8; row y picks bit 0x80 >> (y mod 8).
    struct Case {
        int k, x, y;
        bool set;
    } cases[] = {
        {0, 0, 0, false}, {0, 0, 2, true}, {0, 0, 3, true}, {0, 1, 1, true}, {0, 8, 2, true},
        {0, 0, 10, true}, {3, 5, 2, true}, {3, 5, 4, false},
        {4, 3, 0, true}, {4, 3, 3, true}, {4, 3, 4, false},   // horizontal stripes 4 rows wide
        {6, 0, 0, true}, {6, 1, 0, false}, {6, 1, 1, true},   // checkerboard
        {7, 0, 5, true}, {7, 2, 5, false}, {7, 4, 0, true},   // vertical stripes
        {5, 2, 1, true}, {5, 0, 1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(pattern_bit(c.k, c.x, c.y), c.set) << c.k << " " << c.x << " " << c.y;
}

TEST(Shades, PatternsOfShadesThreeAndFiveStripeOppositeWays)
{
    // Pattern 0 falls to the right (one column on, the stripe is one row
    // lower), pattern 2 rises.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            EXPECT_EQ(pattern_bit(0, x, y), pattern_bit(0, x + 1, y + 7)) << x << " " << y;
            EXPECT_EQ(pattern_bit(2, x, y), pattern_bit(2, x + 1, y + 1)) << x << " " << y;
        }
}
