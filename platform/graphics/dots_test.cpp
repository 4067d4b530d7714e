// Tests of single pixels and filled boxes.
#include "platform/graphics/screen_testing.h"

namespace {

class DotsTest : public ScreenTest {};

TEST_F(DotsTest, DotIsSetAndReadBackWithOriginBottomLeft)
{
    draw_dot(7, MODE_REPLACE, -1, 0, 0);
    draw_dot(5, MODE_REPLACE, -1, 639, 479);
    EXPECT_EQ(read_dot(0, 0), 7);
    EXPECT_EQ(read_dot(639, 479), 5);
    EXPECT_EQ(framebuffer.pixels[0], 7);                      // bottom row first
    // The last pixel of the 640 x 480 screen: 479 * 640 + 639 = 307199.
    EXPECT_EQ(framebuffer.pixels[479 * 640 + 639], 5);
    EXPECT_EQ(count_lit(), 2u);
}

TEST_F(DotsTest, OffScreenDotsAreIgnoredAndReadAsBackground)
{
    // Each edge is missed by one pixel, then the corners of the signed 16-bit range are tried,
    // where a careless index calculation would land far outside the pixels.
    const int outside[][2] = {{-1, 0}, {0, -1}, {640, 0}, {0, 480}, {-32768, -32768},
                              {32767, 32767}, {-32768, 32767}, {32767, -32768}};
    for (auto& p : outside) {
        draw_dot(7, MODE_REPLACE, -1, p[0], p[1]);
        EXPECT_EQ(read_dot(p[0], p[1]), 0);
    }
    EXPECT_EQ(count_lit(), 0u);
}

TEST_F(DotsTest, ColoursKeepOnlyTheBitsOfTheMode)
{
    // 0x1F has a fifth bit that sixteen colours cannot hold; masking with 0x0F leaves 15.
    draw_dot(0x1F, MODE_REPLACE, -1, 3, 3);
    EXPECT_EQ(read_dot(3, 3), 0x0F);
}

TEST_F(DotsTest, FillBoxCoversTheBoxInclusively)
{
    fill_box(7, MODE_REPLACE, -1, GBox{10, 20, 12, 21});
    PixelSet expected;
    for (int x = 10; x <= 12; ++x)
        for (int y = 20; y <= 21; ++y)
            expected.insert({x, y});
    EXPECT_EQ(lit(), expected);
}

TEST_F(DotsTest, FillBoxIsClippedAtEveryEdge)
{
    struct Case {
        GBox box;
        int x1, y1, x2, y2;  // expected filled rectangle, or x1 > x2 for none
    } cases[] = {
        {{-5, 10, 3, 12}, 0, 10, 3, 12},
        {{630, 10, 700, 12}, 630, 10, 639, 12},
        {{5, -9, 6, 2}, 5, 0, 6, 2},
        {{5, 470, 6, 600}, 5, 470, 6, 479},
        {{-32768, -32768, 32767, 32767}, 0, 0, 639, 479},
        {{-32768, -32768, -1, -1}, 1, 0, 0, 0},
        {{640, 480, 32767, 32767}, 1, 0, 0, 0},
        {{20, 20, 10, 30}, 1, 0, 0, 0},  // inverted
    };
    for (const Case& c : cases) {
        fill_box(0, MODE_REPLACE, -1, screen());
        fill_box(7, MODE_REPLACE, -1, c.box);
        // Both ends count: the first case keeps x 0..3 and y 10..12, so 4 * 3 = 12 pixels. The
        // count alone would accept a shifted rectangle, so two opposite corners are read as well.
        size_t expected = c.x1 > c.x2 ? 0 : size_t(c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1);
        EXPECT_EQ(count_lit(), expected) << c.box.x1 << "," << c.box.y1;
        if (expected) {
            EXPECT_EQ(read_dot(c.x1, c.y1), 7);
            EXPECT_EQ(read_dot(c.x2, c.y2), 7);
        }
    }
}

TEST_F(DotsTest, ExclusiveOrTwiceLeavesTheScreenUnchanged)
{
    // The later box overlaps this one only in part, so exclusive-or is tried over colour 3 (3 ^ 7
    // = 4) and over background (0 ^ 7 = 7).
    fill_box(3, MODE_REPLACE, -1, GBox{0, 0, 300, 200});
    draw_dot(9, MODE_REPLACE, -1, 50, 50);
    auto before = snapshot();
    fill_box(7, MODE_XOR, -1, GBox{100, 100, 400, 300});
    EXPECT_EQ(read_dot(150, 150), 3 ^ 7);
    EXPECT_EQ(read_dot(350, 250), 7);
    fill_box(7, MODE_XOR, -1, GBox{100, 100, 400, 300});
    // The dot lies outside the exclusive-or box, on colour 9: the first draw gives 9 ^ 6 = 15 and
    // the second gives 9 again.
    draw_dot(6, MODE_XOR, -1, 50, 50);
    draw_dot(6, MODE_XOR, -1, 50, 50);
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
