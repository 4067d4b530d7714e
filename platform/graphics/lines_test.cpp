// Tests of patterned, clipped lines and box outlines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "platform/graphics/column_memo.h"
#include "platform/graphics/screen_testing.h"

namespace {

class LinesTest : public ScreenTest {};

// The pixels of the whole line with pattern bits set, step by step from its
// start (k * d / n rounded, halves away from the start), kept where inside
// the clip box and the screen.
PixelSet reference_line(int x1, int y1, int x2, int y2, uint16_t pattern, GBox clip)
{
    PixelSet s;
    long dx = x2 - x1, dy = y2 - y1;
    long n = std::max(std::labs(dx), std::labs(dy));
    for (long k = 0; k <= n; ++k) {
        // Exact integer rounding of k * d / n, halves away from the start.
        auto along = [&](long d) {
            long a = std::labs(d);
            long m = (2 * k * a + n) / (2 * n);
            return d < 0 ? -m : m;
        };
        long x = n ? x1 + along(dx) : x1;
        long y = n ? y1 + along(dy) : y1;
        if (!((pattern >> (15 - (k % 16))) & 1))
            continue;
        if (x >= clip.x1 && x <= clip.x2 && y >= clip.y1 && y <= clip.y2 && x >= 0 && x < 640 &&
            y >= 0 && y < 480)
            s.insert({static_cast<int>(x), static_cast<int>(y)});
    }
    return s;
}

TEST_F(LinesTest, TheTenPatternsSetPixelKFromBit15MinusKMod16)
{
    const char* expected[10] = {
        "1111111111111111", "1111111111000000", "1000100010001000", "1110010011100100",
        "1111000011110000", "1111111100100100", "1100110011001100", "1010101010101010",
        "1000000010000000", "1000000000000000",
    };
    for (int type = 0; type < 10; ++type) {
        fill_box(0, MODE_REPLACE, -1, screen());
        draw_line_clipped(7, MODE_REPLACE, -1, type, GBox{100, 10, 131, 10}, screen());
        std::string got;
        for (int x = 100; x <= 131; ++x)
            got += read_dot(x, 10) ? '1' : '0';
        EXPECT_EQ(got, std::string(expected[type]) + expected[type]) << "type " << type;
    }
}

TEST_F(LinesTest, BothEndsAreDrawnInEveryDirection)
{
    const GBox lines[] = {{10, 10, 20, 10}, {20, 10, 10, 10}, {10, 10, 10, 30}, {10, 30, 10, 10},
                          {10, 10, 40, 25}, {40, 25, 10, 10}, {10, 10, 17, 60}, {17, 60, 10, 10},
                          {50, 50, 50, 50}, {10, 40, 40, 10}};
    for (const GBox& l : lines) {
        fill_box(0, MODE_REPLACE, -1, screen());
        draw_line_clipped(7, MODE_REPLACE, -1, 0, l, screen());
        EXPECT_EQ(read_dot(l.x1, l.y1), 7);
        EXPECT_EQ(read_dot(l.x2, l.y2), 7);
        size_t n = std::max(std::abs(l.x2 - l.x1), std::abs(l.y2 - l.y1)) + 1;
        EXPECT_EQ(count_lit(), n);  // one pixel per step of the longer axis
        EXPECT_EQ(lit(), reference_line(l.x1, l.y1, l.x2, l.y2, 0xFFFF, screen()));
    }
}

TEST_F(LinesTest, PatternCountsFromTheLineStartEvenWhenTheStartIsClipped)
{
    const GBox clip{105, 0, 639, 479};
    draw_line_clipped(7, MODE_REPLACE, -1, 4, GBox{100, 10, 131, 10}, clip);  // 0xF0F0
    std::string got;
    for (int x = 100; x <= 131; ++x)
        got += read_dot(x, 10) ? '1' : '0';
    EXPECT_EQ(got, "00000000111100001111000011110000");
}

// A clipped line sets exactly the pixels of the whole line that lie inside
// the clip box, for clip boxes cutting every edge and lines in every direction.
TEST_F(LinesTest, ClippingKeepsExactlyThePixelsInsideTheClipBox)
{
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> coord(-100, 740);
    const GBox clips[] = {{200, 150, 400, 300}, {0, 0, 639, 479}, {-50, -50, 10, 700},
                          {630, 470, 700, 500}, {300, 0, 300, 479}, {0, 240, 639, 240}};
    for (const GBox& clip : clips) {
        for (int i = 0; i < 300; ++i) {
            int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
            int type = i % 10;
            static const uint16_t patterns[10] = {0xFFFF, 0xFFC0, 0x8888, 0xE4E4, 0xF0F0,
                                                  0xFF24, 0xCCCC, 0xAAAA, 0x8080, 0x8000};
            fill_box(0, MODE_REPLACE, -1, screen());
            GBox line{int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2)};
            draw_line_clipped(7, MODE_REPLACE, -1, type, line, clip);
            ASSERT_EQ(lit(), reference_line(x1, y1, x2, y2, patterns[type], clip))
                << x1 << "," << y1 << " to " << x2 << "," << y2 << " type " << type;
        }
    }
}

TEST_F(LinesTest, SixteenBitExtremesDrawOnlyTheVisiblePart)
{
    const GBox lines[] = {{-32768, -32768, 32767, 32767}, {32767, -32768, -32768, 32767},
                          {-32768, 100, 32767, 100},     {320, -32768, 320, 32767},
                          {-32768, -32768, -32768, 32767}, {32767, 32767, 32767, 32767},
                          {-32768, 0, 32767, 1},         {0, -32768, 1, 32767}};
    for (const GBox& l : lines) {
        fill_box(0, MODE_REPLACE, -1, screen());
        draw_line_clipped(7, MODE_REPLACE, -1, 0, l, GBox{-32768, -32768, 32767, 32767});
        EXPECT_EQ(lit(), reference_line(l.x1, l.y1, l.x2, l.y2, 0xFFFF, screen()))
            << l.x1 << "," << l.y1 << " to " << l.x2 << "," << l.y2;
    }
    fill_box(0, MODE_REPLACE, -1, screen());
    draw_line_clipped(7, MODE_REPLACE, -1, 0, GBox{0, 0, 639, 479}, GBox{10, 10, 5, 5});
    EXPECT_EQ(count_lit(), 0u);  // an inverted clip box shows nothing
}

TEST_F(LinesTest, ExclusiveOrLineTwiceLeavesNoTrace)
{
    fill_box(5, MODE_REPLACE, -1, GBox{0, 0, 320, 479});
    auto before = snapshot();
    for (int pass = 0; pass < 2; ++pass) {
        draw_line_clipped(7, MODE_XOR, -1, 3, GBox{-20, -7, 700, 333}, screen());
        draw_box_outline(7, MODE_XOR, -1, 0, GBox{100, 100, 200, 150}, screen());
        draw_box_outline(7, MODE_XOR, -1, 2, GBox{300, 300, 300, 310}, screen());
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(LinesTest, BoxOutlineDrawsEachSideClippedAndEachCornerOnce)
{
    draw_box_outline(7, MODE_XOR, -1, 0, GBox{10, 20, 15, 24}, screen());
    PixelSet expected;
    for (int x = 10; x <= 15; ++x)
        expected.insert({x, 20}), expected.insert({x, 24});
    for (int y = 20; y <= 24; ++y)
        expected.insert({10, y}), expected.insert({15, y});
    EXPECT_EQ(lit(), expected);  // in exclusive-or, a corner drawn twice would vanish

    fill_box(0, MODE_REPLACE, -1, screen());
    draw_box_outline(7, MODE_REPLACE, -1, 0, GBox{-10, -10, 700, 500}, GBox{0, 0, 639, 479});
    EXPECT_EQ(count_lit(), 0u);  // every side lies off the screen

    fill_box(0, MODE_REPLACE, -1, screen());
    draw_box_outline(7, MODE_REPLACE, -1, 0, GBox{100, 100, 300, 200}, GBox{150, 0, 639, 150});
    PixelSet clipped;
    for (int x = 150; x <= 300; ++x)
        clipped.insert({x, 100});
    for (int y = 100; y <= 150; ++y)
        clipped.insert({300, y});
    EXPECT_EQ(lit(), clipped);
}

// Solid lines wholly inside the clip box are drawn without working out a clip
// range: the same pixels, short and long, diagonal or not, every direction.
TEST_F(LinesTest, SolidLinesInsideTheClipBoxMatchTheReference)
{
    std::mt19937 rng(4242);
    const GBox clip{20, 10, 600, 470};
    std::uniform_int_distribution<int> x_at(20, 600), y_at(10, 470), step(-12, 12);
    for (int i = 0; i < 2000; ++i) {
        int x1 = x_at(rng), y1 = y_at(rng), x2, y2;
        if (i % 3 == 0) {            // long lines across the box
            x2 = x_at(rng);
            y2 = y_at(rng);
        } else {                     // the short ones charts are made of
            x2 = std::clamp(x1 + step(rng), 20, 600);
            y2 = i % 3 == 1 ? std::clamp(y1 + (x2 - x1) * (i % 2 ? 1 : -1), 10, 470)
                            : std::clamp(y1 + step(rng), 10, 470);
        }
        fill_box(0, MODE_REPLACE, -1, screen());
        draw_line_clipped(7, MODE_REPLACE, -1, 0, GBox{int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2)},
                          clip);
        ASSERT_EQ(lit(), reference_line(x1, y1, x2, y2, 0xFFFF, clip))
            << x1 << "," << y1 << " to " << x2 << "," << y2;
    }
}

// A solid outline inside its clip box: the four sides, nothing else.
TEST_F(LinesTest, SolidBoxOutlineInsideTheClipBoxIsItsFourSides)
{
    const GBox boxes[] = {{100, 100, 100, 100}, {100, 100, 101, 100}, {100, 100, 100, 101},
                          {100, 100, 101, 102}, {100, 100, 100, 140}, {50, 60, 300, 61},
                          {50, 60, 300, 260}};
    for (const GBox& b : boxes) {
        fill_box(0, MODE_REPLACE, -1, screen());
        draw_box_outline(7, MODE_REPLACE, -1, 0, b, GBox{40, 40, 400, 400});
        PixelSet expected;
        for (const auto& side : {reference_line(b.x1, b.y1, b.x2, b.y1, 0xFFFF, screen()),
                                 reference_line(b.x1, b.y2, b.x2, b.y2, 0xFFFF, screen()),
                                 reference_line(b.x1, b.y1, b.x1, b.y2, 0xFFFF, screen()),
                                 reference_line(b.x2, b.y1, b.x2, b.y2, 0xFFFF, screen())})
            expected.insert(side.begin(), side.end());
        EXPECT_EQ(lit(), expected) << b.x1 << "," << b.y1 << " " << b.x2 << "," << b.y2;
    }
}

TEST_F(LinesTest, BoxOutlineSidesArePatternedFromTheirOwnStart)
{
    draw_box_outline(7, MODE_REPLACE, -1, 2, GBox{0, 0, 8, 8}, screen());  // 0x8888
    std::string bottom, left;
    for (int i = 0; i <= 8; ++i) {
        bottom += read_dot(i, 0) ? '1' : '0';
        left += read_dot(0, i) ? '1' : '0';
    }
    EXPECT_EQ(bottom, "100010001");
    EXPECT_EQ(left, "100010001");
}

}  // namespace

// Rows and columns take a path of their own: every pattern, both directions,
// clipped at either end, in both modes, against the step-by-step reference.
TEST_F(LinesTest, StraightLinesMatchTheReferenceInEveryPatternDirectionAndMode)
{
    static const uint16_t patterns[10] = {0xFFFF, 0xFFC0, 0x8888, 0xE4E4, 0xF0F0,
                                          0xFF24, 0xCCCC, 0xAAAA, 0x8080, 0x8000};
    const GBox lines[] = {{10, 20, 300, 20}, {300, 20, 10, 20}, {30, 5, 30, 400}, {30, 400, 30, 5},
                          {-40, 100, 700, 100}, {700, 100, -40, 100}, {600, -30, 600, 520},
                          {600, 520, 600, -30}, {77, 77, 77, 77},
                          // short runs, to sixteen pixels and just beyond
                          {100, 100, 109, 100}, {109, 101, 100, 101}, {120, 100, 120, 115},
                          {121, 115, 121, 100}, {130, 100, 130, 116}, {131, 100, 146, 100}};
    const GBox clips[] = {{0, 0, 639, 479}, {55, 55, 257, 333}};
    for (const GBox& clip : clips)
        for (const GBox& l : lines)
            for (int type = 0; type < 10; ++type)
                for (int mode : {MODE_REPLACE, MODE_XOR}) {
                    fill_box(0, MODE_REPLACE, -1, screen());
                    draw_line_clipped(7, mode, -1, type, l, clip);
                    EXPECT_EQ(lit(), reference_line(l.x1, l.y1, l.x2, l.y2, patterns[type], clip))
                        << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2 << " type " << type;
                    if (mode == MODE_XOR) {
                        draw_line_clipped(7, mode, -1, type, l, clip);
                        EXPECT_EQ(count_lit(), 0u);
                    }
                }
}

// Joined lines set the same pixels as the same lines drawn one at a time:
// random walks in one column or over a few (so that many lines run up and
// down one column, short and long, some leaving the clip box), every line type, both
// modes, over a picture of many colours, with the column memo on and off,
// and a solid column of another colour drawn before and after over the same
// rows (the memo must forget what the lines changed).
TEST_F(LinesTest, JoinedLinesMatchTheLinesDrawnOneByOne)
{
    std::mt19937 rng(1212);
    std::uniform_int_distribution<int> colour_of(0, 15), column(0, 3), type_of(0, 11), chance(0, 99);
    std::uniform_int_distribution<int> near_step(-14, 14), far_y(-40, 520);
    const GBox clips[] = {{0, 0, 639, 479}, {55, 30, 600, 400}};
    std::vector<uint8_t> background(framebuffer.pixels.size());
    for (uint8_t& b : background)
        b = static_cast<uint8_t>(colour_of(rng));
    for (int round = 0; round < 48; ++round) {
        const GBox& clip = clips[round % 2];
        const int mode = round % 3 == 2 ? MODE_XOR : MODE_REPLACE;
        const bool remembered = round % 4 < 2;
        // Else dashed lines in one column inside the clip box only, so that
        // nothing but the lines themselves can make the memo forget the
        // solid column.
        const bool mixed = round % 8 >= 4;
        const int colour = 1 + round % 15;
        const int xs[4] = {50 + round, 51 + round, 300, 639};
        std::vector<GJoinPoint> points;
        int y = 200;
        for (int i = 0; i < 300; ++i) {
            y = chance(rng) < 8 ? far_y(rng) : std::clamp(y + near_step(rng), -20, 500);
            if (!mixed)
                y = std::clamp(y, int(clip.y1), int(clip.y2));
            int x = xs[mixed && i / 40 % 2 ? column(rng) : 0];
            points.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y),
                              static_cast<int16_t>(mixed && chance(rng) < 10 ? type_of(rng) : 1 + i % 8)});
        }
        const GBox solid{int16_t(xs[0]), 150, int16_t(xs[0]), 260};
        auto draw = [&](bool joined) {
            std::copy(background.begin(), background.end(), framebuffer.pixels.begin());
            std::optional<RememberedColumns> memo;
            if (remembered)
                memo.emplace();
            draw_line_clipped(colour ^ 1, MODE_REPLACE, -1, 0, solid, clip);
            if (joined)
                draw_joined_lines(colour, mode, -1, points.data(), static_cast<int>(points.size()), clip);
            else
                for (size_t i = 0; i + 1 < points.size(); ++i)
                    draw_line_clipped(colour, mode, -1, points[i].line_type,
                                      GBox{points[i].x, points[i].y, points[i + 1].x, points[i + 1].y}, clip);
            draw_line_clipped(colour ^ 1, MODE_REPLACE, -1, 0, solid, clip);
            return snapshot();
        };
        const std::vector<uint8_t> one_by_one = draw(false);
        ASSERT_EQ(draw(true), one_by_one) << "round " << round;
    }
}
