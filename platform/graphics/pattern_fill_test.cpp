// Tests of pattern-filled boxes against the pattern tested pixel by pixel.
#include <random>

#include "platform/graphics/screen_testing.h"

namespace {

class PatternFillTest : public ScreenTest {};

bool pattern_has(const uint8_t pattern[8], int x, int y) { return (pattern[x & 7] & (0x80 >> (y & 7))) != 0; }

// Every pattern, box, mode and background together, each drawn over a
// screen of random colours and checked pixel by pixel.
TEST_F(PatternFillTest, EveryPixelAsThePatternSaysOverOrInPlaceOfTheScreenInBothModes)
{
    const uint8_t patterns[][8] = {
        {0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99},  // stripes
        {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // whole rows set and empty
        {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01},  // single pixels
    };
    const GBox boxes[] = {{10, 10, 10, 10},     {3, 5, 9, 40},      {0, 0, 639, 479}, {-7, -3, 20, 12},
                          {630, 470, 700, 500}, {101, 50, 117, 51}, {20, 20, 19, 30}};
    const int backgrounds[] = {-1, 0x12, 0x1D};  // kept, cut to 0x02, the colour itself
    std::mt19937 random(7);
    for (const auto& pattern : patterns)
        for (const GBox& box : boxes)
            for (int mode : {MODE_REPLACE, MODE_XOR})
                for (int background : backgrounds) {
                    SCOPED_TRACE(testing::Message() << box.x1 << "," << box.y1 << " " << box.x2 << "," << box.y2
                                                    << " mode " << mode << " background " << background);
                    for (uint8_t& p : framebuffer.pixels) p = uint8_t(random() & 15);
                    const std::vector<uint8_t> before = snapshot();
                    fill_pattern_box(0x1D, background, mode, -1, pattern, box);  // colour cut to 0x0D
                    int wrong = 0;
                    for (int y = 0; y < framebuffer.height; ++y)
                        for (int x = 0; x < framebuffer.width; ++x) {
                            const uint8_t old = before[y * framebuffer.width + x];
                            const bool in_box = x >= box.x1 && x <= box.x2 && y >= box.y1 && y <= box.y2;
                            int put = -1;
                            if (in_box) put = pattern_has(pattern, x, y) ? 0x0D : background < 0 ? -1 : background & 15;
                            const uint8_t want = put < 0 ? old : mode == MODE_XOR ? uint8_t(old ^ put) : uint8_t(put);
                            wrong += read_dot(x, y) != want;
                        }
                    EXPECT_EQ(wrong, 0);
                }
}

}  // namespace
