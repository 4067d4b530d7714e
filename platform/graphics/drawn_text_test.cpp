/*
 * Follows a handful of characters from being drawn to being forgotten. Noting is switched on,
 * strings are drawn through the ordinary drawing calls, and the list they leave is checked for
 * content and for how each glyph looks on the screen. Boxes are then drawn over two of the glyphs
 * to change their look, one is drawn again to give the tidying a duplicate, and noting is switched
 * off. The steps build on one another, since the list and the screen carry over from each to the
 * next.
 */
#include "platform/graphics/drawn_text.h"

#include <gtest/gtest.h>

#include "platform/graphics/screen_testing.h"

namespace {

class DrawnTextTest : public ScreenTest {
protected:
    void TearDown() override
    {
        // Noting is a global switch, so it is turned off here even when an assertion has left the
        // test early; otherwise the next test would start with it on.
        drawn_text_note(false);
        ScreenTest::TearDown();
    }
};

TEST_F(DrawnTextTest, EveryWholeCellDrawnIsNotedAndKnownShownOrGone)
{
    draw_string(7, MODE_REPLACE, -1, 0, 8, 8, "unnoted", display_box);
    EXPECT_TRUE(drawn_glyphs().empty()) << "nothing is noted unless asked";
    drawn_text_note(true);
    draw_string(7, MODE_REPLACE, -1, 0, 16, 100, "Ab", display_box);  // upright, whole cells
    draw_string(7, MODE_REPLACE, -1, 1, 300, 100, "Cd", display_box); // turned
    // The cell would span x 636..643, past the last column 639, so it is not noted and E is
    // missing from the expected letters.
    draw_string(7, MODE_REPLACE, -1, 0, 636, 200, "E", display_box);  // cut by the screen's edge
    draw_string(7, MODE_XOR, -1, 0, 100, 300, "F", display_box);
    // A copy, because the list itself is changed by the later drawing, tidying and clearing while
    // these glyphs are still being looked at.
    const std::vector<DrawnGlyph> glyphs = drawn_glyphs();
    ASSERT_EQ(glyphs.size(), 5u);
    const char expected[] = "AbCdF";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_EQ(glyphs[i].character, static_cast<unsigned char>(expected[i]));
        EXPECT_EQ(glyph_look(glyphs[i]), GlyphLook::shown) << expected[i];
    }
    EXPECT_EQ(glyphs[2].rotation, 1);
    // Covered: gone. The cursor block over a letter in exclusive-or: inverse.
    const GlyphCell a = glyph_cell(glyphs[0]);
    fill_box(0, MODE_REPLACE, -1, {static_cast<int16_t>(a.x1), static_cast<int16_t>(a.y1),
                                    static_cast<int16_t>(a.x1 + 3), static_cast<int16_t>(a.y2)});
    EXPECT_EQ(glyph_look(glyphs[0]), GlyphLook::gone);
    const GlyphCell b = glyph_cell(glyphs[1]);
    // Exclusive-or with 7 swaps the two colours of the cell: letter pixels go 7 ^ 7 = 0 and the
    // background goes 0 ^ 7 = 7.
    fill_box(7, MODE_XOR, -1, {static_cast<int16_t>(b.x1), static_cast<int16_t>(b.y1),
                                static_cast<int16_t>(b.x2), static_cast<int16_t>(b.y2)});
    EXPECT_EQ(glyph_look(glyphs[1]), GlyphLook::inverse);
    // Drawn again at one place: one record, the newest.
    draw_string(7, MODE_REPLACE, -1, 0, 16, 100, "A", display_box);
    // The second A makes six records, and the tidying drops the older of the two. The list is far
    // too short for covered glyphs to be dropped as well.
    drawn_glyphs_tidy();
    EXPECT_EQ(drawn_glyphs().size(), 5u);
    drawn_text_note(false);
    EXPECT_TRUE(drawn_glyphs().empty());
}

}  // namespace
