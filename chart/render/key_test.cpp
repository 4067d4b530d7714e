// Key construction: texts, entry counts, widths and placement.
#include "chart/render/key.h"

#include <gtest/gtest.h>

#include <string>

#include "chart/render/render_testing.h"
#include "chart/render/series.h"

namespace {
// Fixture for tests that only build the key and read the key globals; it sets geometry but opens
// no display. The series list, the document and the key position are globals, so each test starts
// from a known state and leaves the list and document empty for the next one.
class Key : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_vga_geometry();
        key_col = 10;
        key_row = 15;
    }
    void TearDown() override { free_series_list(); reset_document(); }
};
}  // namespace

// The headings and entries come out without their leading blanks behind a four-blank indent. An
// empty column title leaves just the indent, while a null one leaves the indent and one more
// blank. The width of 6 + 8 matches the untrimmed length of "  apples", 8 characters, not the 6
// that are shown.
TEST_F(Key, TextsByLayout)
{
    struct Case {
        int16_t layout;
        std::string text;
        int count, width;
    } cases[] = {
        {LAYOUT_GRC, "    Fruit\n    apples\n\n    \n\n     \n\n    ", 3, 6 + 8},
        {LAYOUT_GCR, "    Years\n    R0\n\n    R1\n\n    ", 2, 6 + 5},
        {LAYOUT_GR, "No key ", 0, 8},
        {LAYOUT_GC, "No key ", 0, 8},
    };
    for (const auto& c : cases) {
        // fill_table resets the document and selects LAYOUT_GRC, so the titles and the layout of
        // the case must be set after it.
        fill_table({"  apples", "", nullptr}, {{1, 2, 3}, {4, 5, 6}});
        std::strcpy(doc.titleg, " Fruit");
        std::strcpy(doc.titlec, "Years");
        doc.layout = c.layout;
        build_key();
        SCOPED_TRACE(layout_names[c.layout]);
        EXPECT_EQ(std::string(key_text), c.text);
        EXPECT_EQ(key_count, c.count);
        EXPECT_EQ(key_window.width, c.width);
        // Each entry takes two lines and one more line is added: 3 entries give 7 lines, and a
        // chart without a key gives 1.
        EXPECT_EQ(key_window.height, 2 * c.count + 1);
        EXPECT_EQ(key_window.save_under, 0);
        EXPECT_EQ(key_window.text, key_text);
    }
}

// An entry reads "y v. x". The key needs at least two pairs, as the first half shows: a single
// pair gives "No key " and a count of 0.
TEST_F(Key, XyPairsNameYAgainstX)
{
    fill_table({"time", " speed", nullptr}, {{1, 2, 3}});
    set_pairs({{0, 1, -1.0f}});
    build_key();
    EXPECT_STREQ(key_text, "No key ");
    EXPECT_EQ(key_count, 0);

    // Column 2 has a null title and column 9 lies outside the three-column table. Both show as a
    // single blank in place of the name, and their pairs still count as entries.
    set_pairs({{0, 1, -1.0f}, {0, 2, -1.0f}, {9, 1, -1.0f}});
    build_key();
    EXPECT_STREQ(key_text, " \n    speed v. time\n\n      v. time\n\n    speed v.  \n\n    ");
    EXPECT_EQ(key_count, 3);
    // The 10 matches the untrimmed names " speed" and "time" together, 6 + 4.
    EXPECT_EQ(key_window.width, 11 + 10);
}

// The count and the height follow the number of rows, not the number of titles: 130 rows give 2 *
// 130 + 1 = 261 lines, although fill_table titles only R0 to R99.
TEST_F(Key, GroupedByRowNamesOnlyTheFirstHundredRows)
{
    std::vector<std::vector<float>> rows(130, std::vector<float>{1});
    fill_table({"a"}, rows);
    doc.layout = LAYOUT_GCR;
    build_key();
    EXPECT_EQ(key_count, 130);
    EXPECT_EQ(key_window.height, 261);
    const std::string text = key_text;
    EXPECT_NE(text.find("R99\n"), std::string::npos);
    EXPECT_EQ(text.find("R100"), std::string::npos);
}

TEST_F(Key, PlacementByKeypos)
{
    // Three entries, width 6 + 5 = 11; plot box 54,60,586,379; cells 8 x 16.
    struct Case {
        // Expected cells are the computed positions with the fraction dropped, so 16.69 becomes
        // row 16, not 17.
        int keypos, col, row;
    } cases[] = {
        {1, 10, 16},   // 54/8 + 4 = 10.75; 379/16 - 7 = 16.69
        {2, 58, 16},   // 586/8 - 11 - 4 = 58.25
        {3, 10, 2},    // 60/16 - 1 = 2.75
        {4, 58, 2},
        {5, 33, 10},   // (32.4 + 234.4)/8 = 33.35; (18 + 265.3)/16 - 7 = 10.7
        {7, 10, 15},   // unknown: where it was
        {0, 10, 15},
    };
    for (const auto& c : cases) {
        fill_table({"ab", "cd", "efghi"}, {{1, 2, 3}});
        doc.keypos = static_cast<int16_t>(c.keypos);
        // The position is kept between builds, so it is put back for every case. Without this,
        // keypos 7 would find the cell 33, 10 left by keypos 5 and the test could not tell
        // "unchanged" from "moved".
        key_col = 10;
        key_row = 15;
        build_key();
        SCOPED_TRACE(c.keypos);
        EXPECT_EQ(key_col, c.col);
        EXPECT_EQ(key_row, c.row);
        EXPECT_EQ(key_window.col, c.col);
    }
}

#include "chart/render/markers.h"
#include "chart/render/screen_testing.h"
#include "chart/render/shades.h"

namespace {
// Fixture for tests that draw the key on the offscreen display and read pixels back. Its table
// gives three bar entries in LAYOUT_GRC; a test that needs another kind or layout changes doc and
// calls build_key again.
class KeyOnScreen : public ScreenTest {
protected:
    void SetUp() override
    {
        // The base SetUp must come first, since it resets the document and would wipe the table
        // filled below.
        ScreenTest::SetUp();
        key_col = 10;
        key_row = 15;
        fill_table({"ab", "cd", "ef"}, {{1, 2, 3}});
    }
    void TearDown() override
    {
        free_series_list();
        ScreenTest::TearDown();
    }
    // The swatch area of entry i: x from box.x1 + cw, y the bottom of its line.
    std::pair<int, int> swatch_at(int i) const
    {
        // An entry and the line above it take 2 * 16 = 32 pixels, and y grows upward from the
        // bottom of the box, so entry 0 lies at y2 - 32 and entry 2 at y2 - 96.
        return {key_window.box.x1 + 8, key_window.box.y2 - 32 * (i + 1)};
    }
};
}  // namespace

TEST_F(KeyOnScreen, BarSwatchesAreShadedBoxesInTheIndent)
{
    // With shade 0 each entry has its own pattern; shade 4 forces the same one on all three.
    for (int16_t shade : {0, 4}) {
        SCOPED_TRACE(shade);
        doc.shade = shade;
        build_key();
        clear_screen();
        draw_key();
        for (int i = 0; i < 3; ++i) {
            auto [x, y] = swatch_at(i);
            // Pattern numbers start at 0 where shades start at 3: shade 4 gives pattern 1 for
            // every entry, shade 0 gives pattern i.
            const int k = shade ? shade - 3 : i;
            EXPECT_TRUE(lit(x, y - 8));
            EXPECT_TRUE(lit(x + 16, y + 8));
            EXPECT_FALSE(lit(x + 17, y));
            // Only the 15 by 15 interior is compared with the pattern; the outline around it is
            // not part of it.
            for (int yy = y - 7; yy <= y + 7; ++yy)
                for (int xx = x + 1; xx <= x + 15; ++xx)
                    ASSERT_EQ(lit(xx, yy), pattern_bit(k, xx, yy)) << i << " " << xx << "," << yy;
        }
    }
}

TEST_F(KeyOnScreen, ScatterSwatchesAreMarkersWithLinesOnlyInXyWithALineOn)
{
    doc.chart_kind = KIND_SCATTER;
    doc.mean = 1;
    build_key();
    // Draws the expected marker, and the line if asked for, over the finished key. The set of lit
    // pixels stays the same only if those pixels were lit already.
    auto check = [&](bool with_line) {
        clear_screen();
        draw_key();
        for (int i = 0; i < key_count; ++i) {
            auto [x, y] = swatch_at(i);
            const PixelSet before = lit_pixels();
            draw_marker(x + 8, y + 16, i + 3);
            if (with_line) {
                GBox l = box_of(x, y - 8, x + 16, y + 8);
                draw_shaded_line(l, i + 3);
            }
            EXPECT_EQ(lit_pixels(), before) << "entry " << i;   // already there
        }
    };
    check(false);
    // set_pairs also switches the layout to XY. Two pairs are needed, because one pair alone would
    // give no key.
    set_pairs({{0, 1, -1.0f}, {0, 2, -1.0f}});
    build_key();
    ASSERT_EQ(key_count, 2);
    check(true);
    // Without a line switched on, the line is not drawn: the swatch area
    // below the marker stays dark.
    doc.mean = 0;
    // The key is not rebuilt here, so this also shows that doc.mean is looked at when the key is
    // drawn.
    clear_screen();
    draw_key();
    auto [x, y] = swatch_at(0);
    EXPECT_FALSE(lit(x, y - 8));
}

// The swatch line runs from (x, y - 8) up to (x + 16, y + 8), so step k of the loop is one pixel
// of the diagonal; 0, 4, 8, 12 and 16 must be lit.
TEST_F(KeyOnScreen, LineSwatchesAreDashedLines)
{
    doc.chart_kind = KIND_LINE;
    build_key();
    clear_screen();
    draw_key();
    auto [x, y] = swatch_at(1);
    // Shade 4 is line type 2, 0x8888: every fourth pixel of the diagonal.
    for (int k = 0; k <= 16; ++k) EXPECT_EQ(lit(x + k, y - 8 + k), k % 4 == 0) << k;
}

TEST_F(KeyOnScreen, NoKeyWindowHasNoSwatches)
{
    doc.layout = LAYOUT_GR;
    build_key();
    clear_screen();
    draw_key();
    EXPECT_EQ(key_window.height, 1);
    EXPECT_EQ(key_window.width, 8);
    const GBox b = key_window.box;
    // Eight cells of 8 pixels and one line of 16.
    EXPECT_EQ(b.x2 - b.x1, 64);
    EXPECT_EQ(b.y2 - b.y1, 16);
    for (auto [x, y] : lit_pixels()) ASSERT_TRUE(x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2);
    // Switching the key off takes effect at the next draw, without another build.
    doc.key = 0;
    clear_screen();
    draw_key();
    EXPECT_TRUE(lit_pixels().empty());
}
