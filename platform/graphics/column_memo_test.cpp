// Tests that remembering columns changes no pixel: the same random drawing,
// with and without the memo, leaves the same screen after every operation.
#include <random>
#include <vector>

#include "platform/graphics/column_memo.h"
#include "platform/graphics/screen_testing.h"

namespace {

class ColumnMemoTest : public ScreenTest {};

// Draws one operation the generator picks: mostly solid
// columns over one another (what the memo is for), mixed with every other
// kind of drawing in every mode and colour.
void draw_random(std::mt19937& rng)
{
    // A new distribution is built for every number, so the generator is the only state carried
    // from call to call. Two generators with equal seeds therefore yield the same operations in
    // the same order, which the comparison of the two runs depends on.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // A crowded corner (and past its edges) so that the drawing keeps meeting
    // columns the memo knows.
    auto box = [&] {
        // Corners start as low as -10 and the far corner may lie up to 3 before the near one, so
        // some boxes are partly off the screen and some are inverted: x = 5 with a pick of -3
        // gives x2 = 2, which draws nothing.
        int x = pick(-10, 60), y = pick(-10, 90);
        return GBox{int16_t(x), int16_t(y), int16_t(x + pick(-3, 30)), int16_t(y + pick(-3, 40))};
    };
    // Colour 7 comes up in a little over half of the operations, so that a column is often redrawn
    // in the colour it already holds, the case in which the memo skips rows.
    const int colour = pick(0, 1) ? 7 : pick(0, 15);
    const int mode = pick(0, 5) == 0 ? MODE_XOR : MODE_REPLACE;
    const GBox clip = pick(0, 3) == 0 ? box() : display_box;
    switch (pick(0, 13)) {
    case 0: case 1: case 2: case 3: case 4: case 5: {
        // The two ends are picked independently, so a column may be given top end first, and it
        // may lie off the left edge or reach below the bottom row.
        int x = pick(-2, 50), y1 = pick(-10, 110), y2 = pick(-10, 110);
        GBox line{int16_t(x), int16_t(y1), int16_t(x), int16_t(y2)};
        // Columns are exclusive-or in only about 1 of 48 draws (1/8 times 1/6), and four in five
        // are sure to be solid; too many of the others would leave the memo little to know.
        const int column_mode = pick(0, 7) ? MODE_REPLACE : mode;
        const int type = pick(0, 4) ? 0 : pick(0, 9);
        draw_line_clipped(colour, column_mode, -1, type, line, clip);
        break;
    }
    case 6: fill_box(colour, mode, -1, box()); break;
    case 7: draw_box_outline(colour, mode, -1, pick(0, 9), box(), clip); break;
    case 8: draw_line_clipped(colour, mode, -1, pick(0, 9), box(), clip); break;
    case 9: draw_dot(colour, mode, -1, pick(-2, 60), pick(-2, 100)); break;
    case 10: draw_string(colour, mode, -1, pick(0, 3), pick(-10, 60), pick(-10, 100), "A#|", clip); break;
    // Half of these fills use their own colour as the boundary, where painted pixels stop the
    // spread; the others stop at 7 and run over pixels of other colours.
    case 11: flood_fill(pick(0, 60), pick(0, 100), colour, pick(0, 1) ? colour : 7); break;
    case 12: {
        // The three boxes in play are picked separately, so the fill may miss the saved area,
        // cover part of it or cover it all. The restore then brings back older pixels under
        // columns the memo may know; it also frees the handle.
        SavedBox* saved = fg_save(box());
        const int other = pick(0, 15);
        fill_box(other, MODE_REPLACE, -1, box());
        restore_box(saved);
        break;
    }
    default: draw_arc(colour, mode, -1, pick(0, 60), pick(0, 100), pick(0, 30), pick(0, 30), 0, 3600, clip);
    }
}

TEST_F(ColumnMemoTest, RandomDrawingLeavesTheSamePixelsWithAndWithoutTheMemo)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 plain_rng(seed), memo_rng(seed);
        // One whole screen is kept per operation, so that a difference is reported at the
        // operation that caused it, before later drawing can hide it.
        std::vector<std::vector<uint8_t>> plain;
        fill_box(0, MODE_REPLACE, -1, screen());
        for (int i = 0; i < 400; ++i) {
            draw_random(plain_rng);
            plain.push_back(snapshot());
        }
        // The second run must start from the same blank screen as the first, since exclusive-or
        // and flood fill depend on what is already there.
        fill_box(0, MODE_REPLACE, -1, screen());
        {
            // The memo is on for this block only. Its destructor turns it off at the end of each
            // seed, and also when the assertion below returns from the test early.
            const RememberedColumns columns;
            for (int i = 0; i < 400; ++i) {
                draw_random(memo_rng);
                ASSERT_EQ(snapshot(), plain[i]) << "seed " << seed << ", operation " << i;
            }
        }
    }
}

// Column 20, rows 10..100, is drawn in colour 7 and so known; each operation
// then puts other pixels into it; drawing the column again must mend them all.
TEST_F(ColumnMemoTest, EveryOperationThatChangesAKnownColumnMakesItDrawnAgain)
{
    struct Case {
        const char* name;
        void (*draw)();
    };
    // Each operation reaches column 20 somewhere in rows 10..100. Exclusive-or with 7 turns the
    // known 7 into 0; the text cell starting at x = 16 spans 16..23; the arc of radius 10 about x
    // = 30 touches 20 at its leftmost point; the flood fill, bounded by a colour not on the
    // screen, spreads over the column too.
    static const Case cases[] = {
        {"fill_box", [] { fill_box(2, MODE_REPLACE, -1, GBox{15, 50, 25, 60}); }},
        {"fill_box xor", [] { fill_box(7, MODE_XOR, -1, GBox{15, 50, 25, 60}); }},
        {"dot", [] { draw_dot(3, MODE_REPLACE, -1, 20, 55); }},
        {"row", [] { draw_line_clipped(4, MODE_REPLACE, -1, 0, GBox{0, 55, 40, 55}, display_box); }},
        {"patterned column", [] { draw_line_clipped(5, MODE_REPLACE, -1, 7, GBox{20, 0, 20, 200}, display_box); }},
        {"xor column", [] { draw_line_clipped(7, MODE_XOR, -1, 0, GBox{20, 40, 20, 60}, display_box); }},
        {"column in another colour", [] { draw_line_clipped(6, MODE_REPLACE, -1, 0, GBox{20, 40, 20, 60}, display_box); }},
        {"slanted line", [] { draw_line_clipped(9, MODE_REPLACE, -1, 0, GBox{10, 40, 30, 70}, display_box); }},
        {"outline", [] { draw_box_outline(10, MODE_REPLACE, -1, 0, GBox{20, 30, 30, 60}, display_box); }},
        {"text", [] { draw_string(11, MODE_REPLACE, -1, 0, 16, 50, "##", display_box); }},
        {"arc", [] { draw_arc(12, MODE_REPLACE, -1, 30, 55, 10, 10, 0, 3600, display_box); }},
        {"flood fill", [] { flood_fill(300, 300, 13, 13); }},
        {"restore", [] {
             // The saved box must hold a colour other than 7, so 14 is laid down first. The column
             // is then made 7 and known again, and the restore puts 14 back into its rows 40..60.
             fill_box(14, MODE_REPLACE, -1, GBox{0, 0, 50, 200});
             SavedBox* saved = fg_save(GBox{10, 40, 30, 60});
             fill_box(7, MODE_REPLACE, -1, GBox{0, 0, 50, 200});
             draw_line_clipped(7, MODE_REPLACE, -1, 0, GBox{20, 10, 20, 100}, display_box);
             restore_box(saved);
         }},
        {"new screen", [] { ASSERT_NE(graphics_init(), 0); }},
    };
    for (const Case& c : cases) {
        fill_box(0, MODE_REPLACE, -1, screen());
        // Declared inside the loop, so each case starts with nothing known and the clearing above
        // is not remembered.
        const RememberedColumns columns;
        const GBox column{20, 10, 20, 100};
        draw_line_clipped(7, MODE_REPLACE, -1, 0, column, screen());
        c.draw();
        // Taken after the operation, so that what it drew outside the column must survive the
        // redraw; only rows 10..100 of column 20 are then set to 7 in the copy.
        std::vector<uint8_t> expected = snapshot();
        for (int y = 10; y <= 100; ++y)
            expected[static_cast<size_t>(y) * framebuffer.width + 20] = 7;
        // Rows the memo still wrongly held as 7 would be skipped here and keep the operation's
        // pixels, which the comparison shows.
        draw_line_clipped(7, MODE_REPLACE, -1, 0, column, screen());
        EXPECT_EQ(snapshot(), expected) << c.name;
    }
}

}  // namespace
