// Tests of characters and strings in the three fonts and four rotations.
#include <string>

#include "platform/graphics/font_data.h"
#include "platform/graphics/screen_testing.h"

namespace {

// Checks drawn text by reading pixels back from the framebuffer. The comparisons rest on
// char_offsets, which clears the screen, draws one character and returns the lit pixels relative
// to its corner; whatever a test has drawn before the call is lost. The upright shape is first
// held against the font bytes, and the turned shapes are then held against the upright one.
// Strings are built up from single characters in the same way, while the font table test reads the
// glyph bytes without a screen.
class TextTest : public ScreenTest {};

// The pixels a character sets, relative to its corner (x, y).
PixelSet char_offsets(int rotation, unsigned char c, int x = 300, int y = 200)
{
    fill_box(0, MODE_REPLACE, -1, display_box);
    draw_char(7, MODE_REPLACE, -1, rotation, x, y, c, display_box);
    PixelSet s;
    // The whole framebuffer is searched, not just the cell, so a stray pixel anywhere makes the
    // sets differ.
    for (int yy = 0; yy < framebuffer.height; ++yy)
        for (int xx = 0; xx < framebuffer.width; ++xx)
            if (framebuffer.pixels[yy * framebuffer.width + xx])
                s.insert({xx - x, yy - y});
    return s;
}

TEST_F(TextTest, UprightCharacterIsItsGlyphAboveAndRightOfTheCorner)
{
    for (int c = 0; c < 256; ++c) {
        PixelSet expected;
        // A glyph is 16 bytes, top row first, with 0x80 the leftmost pixel. Screen y grows
        // upwards, so glyph row 0 lands at offset 15.
        const unsigned char* glyph = font_8x16 + c * 16;
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < 8; ++col)
                if (glyph[row] & (0x80 >> col))
                    expected.insert({col, 15 - row});
        // Two empty sets are equal, so a blank font and a blank drawing would agree; one letter
        // must have ink.
        if (c == 'A') {
            EXPECT_FALSE(expected.empty());
        }
        // At the screen's right edge too, where the cell ends the last row.
        EXPECT_EQ(char_offsets(0, static_cast<unsigned char>(c)), expected) << c;
        // This cell covers x 632 to 639 and y 464 to 479.
        EXPECT_EQ(char_offsets(0, static_cast<unsigned char>(c), 632, 464), expected) << c;
    }
}

// Each quarter turn turns the pixel squares of the upright cell about the
// corner: (u, v) goes to (-v - 1, u).
TEST_F(TextTest, EachRotationIsTheUprightCellTurnedAboutItsCorner)
{
    for (unsigned char c : {'A', 'g', '\xDB', '\x01', '7'}) {
        PixelSet turned = char_offsets(0, c);
        for (int rotation = 1; rotation < 4; ++rotation) {
            PixelSet next;
            for (auto [u, v] : turned)
                next.insert({-v - 1, u});
            // The turns add up: pixel (0, 0) goes to (-1, 0), then (-1, -1), then (0, -1). The -1
            // is there because a pixel is a square, not a point.
            turned = next;
            EXPECT_EQ(char_offsets(rotation, c), turned) << "rotation " << rotation << " char " << int(c);
        }
    }
}

TEST_F(TextTest, TopsOfTheLettersFaceTheWayOfEachRotation)
{
    // 0xDF is the upper half block: it shows where the top of a cell went.
    struct Case {
        // Both corners are inclusive. For rotation 1, the upright corners (0, 8) and (7, 15) turn
        // to (-9, 0) and (-16, 7).
        int rotation, x1, y1, x2, y2;
    } cases[] = {
        {0, 0, 8, 7, 15},     // up
        {1, -16, 0, -9, 7},   // to the left
        {2, -8, -16, -1, -9}, // down
        {3, 8, -8, 15, -1},   // to the right
    };
    for (const Case& c : cases) {
        PixelSet expected;
        for (int x = c.x1; x <= c.x2; ++x)
            for (int y = c.y1; y <= c.y2; ++y)
                expected.insert({x, y});
        EXPECT_EQ(char_offsets(c.rotation, 0xDF), expected) << "rotation " << c.rotation;
    }
    EXPECT_EQ(char_offsets(-1, 0xDF), char_offsets(3, 0xDF));  // quarter turns modulo 4
}

TEST_F(TextTest, OnlyGlyphPixelsAreSetAndExclusiveOrTwiceRestores)
{
    fill_box(4, MODE_REPLACE, -1, display_box);
    // A blank has no glyph pixels, so even in replace mode the background 4 must show through.
    draw_char(7, MODE_REPLACE, -1, 0, 10, 10, ' ', display_box);
    EXPECT_EQ(read_dot(10, 10), 4);
    draw_char(7, MODE_REPLACE, -1, 0, 10, 10, 'I', display_box);
    auto with_i = snapshot();
    int background = 0;
    for (int x = 10; x < 18; ++x)
        for (int y = 10; y < 26; ++y)
            background += read_dot(x, y) == 4;
    // The cell has 8 x 16 = 128 pixels, and more than half must keep the background.
    EXPECT_GT(background, 64);
    // The second pass cancels the first, since a ^ b ^ b is a.
    for (int pass = 0; pass < 2; ++pass)
        draw_string(7, MODE_XOR, -1, 1, 100, 100, "Xor me", display_box);
    EXPECT_EQ(snapshot(), with_i);
}

TEST_F(TextTest, StringsStepOneCellWidthInTheDirectionOfTheRotation)
{
    // The step is the cell width of 8 in each rotation, also where the text runs up or down.
    const int dx[4] = {8, 0, -8, 0}, dy[4] = {0, 8, 0, -8};
    for (int rotation = 0; rotation < 4; ++rotation) {
        PixelSet expected;
        const char* text = "AbZ";
        // char_offsets measures from each character's own corner, so the step is added back to
        // measure from the string's. It also clears the screen, so the string can only be drawn
        // after this loop.
        for (int i = 0; i < 3; ++i)
            for (auto [u, v] : char_offsets(rotation, text[i], 300 + i * dx[rotation], 200 + i * dy[rotation]))
                expected.insert({u + i * dx[rotation], v + i * dy[rotation]});
        fill_box(0, MODE_REPLACE, -1, display_box);
        draw_string(7, MODE_REPLACE, -1, rotation, 300, 200, text, display_box);
        PixelSet got;
        for (auto [x, y] : lit())
            got.insert({x - 300, y - 200});
        EXPECT_EQ(got, expected) << "rotation " << rotation;
    }
}

TEST_F(TextTest, TextIsClippedToTheBoxAndTheScreen)
{
    const GBox clip{100, 100, 103, 109};
    for (int rotation = 0; rotation < 4; ++rotation) {
        fill_box(0, MODE_REPLACE, -1, display_box);
        // The corner lies inside the clip box and the blocks are solid, so some pixels must remain
        // in each rotation; the count below keeps the loop from passing on an empty screen.
        draw_string(7, MODE_REPLACE, -1, rotation, 102, 104, "\xDB\xDB\xDB", clip);
        for (auto [x, y] : lit()) {
            EXPECT_GE(x, 100);
            EXPECT_LE(x, 103);
            EXPECT_GE(y, 100);
            EXPECT_LE(y, 109);
        }
        EXPECT_GT(count_lit(), 0u) << rotation;
    }
    // Far outside, up to the 16-bit limits: nothing drawn, nothing broken.
    fill_box(0, MODE_REPLACE, -1, display_box);
    // This box excludes no 16-bit coordinate, which leaves the screen's own edges to do the
    // clipping. Cells drawn from these corners run past 16 bits: 32767 + 8 is 32775.
    const GBox all{-32768, -32768, 32767, 32767};
    for (int rotation = 0; rotation < 4; ++rotation) {
        draw_string(7, MODE_REPLACE, -1, rotation, 32767, 32767, "edge", all);
        draw_string(7, MODE_REPLACE, -1, rotation, -32768, -32768, "edge", all);
        draw_string(7, MODE_REPLACE, -1, rotation, 32767, -32768, "edge", all);
    }
    EXPECT_EQ(count_lit(), 0u);
    // The cell covers x -4 to 3 and y -8 to 7, of which 4 columns and 8 rows are on the screen.
    draw_string(7, MODE_REPLACE, -1, 0, -4, -8, "\xDB", all);  // the visible quarter of a cell
    EXPECT_EQ(count_lit(), 4u * 8u);
}

TEST_F(TextTest, NullTextDrawsNothing)
{
    draw_string(7, MODE_REPLACE, -1, 0, 10, 10, nullptr, display_box);
    EXPECT_EQ(count_lit(), 0u);
}

// The fonts hold all 256 codes: a few whose shape follows from their meaning.
TEST(FontData, BlockAndSpaceGlyphsHaveTheirDefinedShapes)
{
    struct Font {
        const unsigned char* glyphs;
        int height;
    } fonts[] = {{font_8x8, 8}, {font_8x14, 14}, {font_8x16, 16}};
    for (const Font& f : fonts) {
        // Glyphs are packed at one byte a row, so at height 14 code 0xDB starts at byte 219 * 14 =
        // 3066.
        auto row = [&](int code, int r) { return f.glyphs[code * f.height + r]; };
        for (int r = 0; r < f.height; ++r) {
            EXPECT_EQ(row(' ', r), 0) << f.height;
            EXPECT_EQ(row(0xDB, r), 0xFF) << f.height;       // full block
            EXPECT_EQ(row(0xDD, r), 0xF0) << f.height;       // left half
            EXPECT_EQ(row(0xDE, r), 0x0F) << f.height;       // right half
            EXPECT_EQ(row(0xDC, r), r >= f.height / 2 ? 0xFF : 0) << f.height;  // lower half
            EXPECT_EQ(row(0xDF, r), r < f.height / 2 ? 0xFF : 0) << f.height;   // upper half
        }
        int ink[256] = {};
        for (int code = 0; code < 256; ++code)
            for (int r = 0; r < f.height; ++r)
                ink[code] += __builtin_popcount(row(code, r));
        for (int code = 1; code < 255; ++code) {
            if (code != ' ') {
                EXPECT_GT(ink[code], 0) << "code " << code << " at height " << f.height;
            }
        }
        // Only the order of the shades is fixed here, not their dot patterns.
        EXPECT_LT(ink[0xB0], ink[0xB1]);  // light, medium, dark shade
        EXPECT_LT(ink[0xB1], ink[0xB2]);
    }
}

class TextModesTest : public ScreenTest, public testing::WithParamInterface<const char*> {
protected:
    // The test parameter is a mode name, handed on to ScreenTest.
    TextModesTest() : ScreenTest(GetParam()) {}
};

TEST_P(TextModesTest, CellHeightOfTheModeSetsTheFont)
{
    // y2 is inclusive: a y2 of 13 means 14 rows and 8 * 14 = 112 lit pixels.
    int h = char_box.y2 + 1;
    draw_char(7, MODE_REPLACE, -1, 0, 0, 0, 0xDB, display_box);
    EXPECT_EQ(count_lit(), size_t(8 * h));
    // The cell's top right pixel is lit, and the next pixels right and above are not, which pins
    // down the size.
    EXPECT_EQ(read_dot(7, h - 1), colour_table[7]);
    EXPECT_EQ(read_dot(8, 0), 0);
    EXPECT_EQ(read_dot(0, h), 0);
}

INSTANTIATE_TEST_SUITE_P(Fonts, TextModesTest, testing::Values("CGAHIRES", "EGACOLOR", "VGA12"));

}  // namespace
