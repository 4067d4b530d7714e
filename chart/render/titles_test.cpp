// Rotated text: quarter turns and text boxes.
#include "chart/render/titles.h"

#include <gtest/gtest.h>

#include "chart/render/render_testing.h"

// Checks the two pure calculations behind rotated text, without drawing. Degrees are cut toward
// zero to quarter turns and wrapped into 0 to 3: 32767 / 90 is 364, a multiple of 4, hence 0.
TEST(Titles, QuarterTurns)
{
    struct Case {
        int degrees, q;
    } cases[] = {
        {0, 0}, {45, 0}, {90, 1}, {135, 1}, {180, 2}, {270, 3}, {360, 0}, {450, 1}, {-360, 0},
        {-45, 0}, {-90, 3}, {-180, 2}, {-270, 1}, {-450, 3}, {32767, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(quarter_turns(c.degrees), c.q) << c.degrees;
}

TEST(Titles, TextBoxStartsAtTheFirstBaseLine)
{
    // Three characters of 8 x 16 from (100, 200).
    struct Case {
        int q;
        TextBox box;
    } cases[] = {
        {0, {100, 200, 124, 216}},
        {1, {84, 200, 100, 224}},
        {2, {76, 184, 100, 200}},
        {3, {100, 176, 116, 200}},
    };
    for (const auto& c : cases) {
        // Three cells make a length of 24: with one turn it runs up y, while the height of 16 goes
        // to smaller x.
        const TextBox b = rotated_text_box(100, 200, c.q, 3);
        EXPECT_EQ(b.x1, c.box.x1) << c.q;
        EXPECT_EQ(b.y1, c.box.y1) << c.q;
        EXPECT_EQ(b.x2, c.box.x2) << c.q;
        EXPECT_EQ(b.y2, c.box.y2) << c.q;
    }
}
