/*
 * Draws on a 640 x 480 test screen, turns that screen into terminal cells and checks the
 * characters, colours and bytes that come out. The fixture switches character noting on before a
 * test draws; cells_at then lays out the terminal, tidies the noted glyphs and builds the cells.
 * It leaves the layout in the fixture, where the row and cell lookups read it, so cells must be
 * read before a call for another size. The last two tests need no drawn screen: they check the
 * layout sums and the choice of colours and symbols by terminal name.
 */
#include "platform/monitor/cell_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dos/cp437.h"
#include "platform/graphics/screen_testing.h"
#include "platform/monitor/terminal_kind.h"

namespace {

// A VGA12 screen (640 x 480, 8 x 16 letters) noting the characters drawn.
class CellPictureTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Noting has to be on before a test draws its text, as the cells take their letters from
        // the noted glyphs and not from the pixels.
        drawn_text_note(true);
    }
    void TearDown() override
    {
        drawn_text_note(false);
        ScreenTest::TearDown();
    }
    // Text row r counted from the top of the screen, as the cell's lower-left y.
    static int text_row(int r) { return 480 - 16 * (r + 1); }
    static void text(int x, int y, const char* s, int rotation = 0)
    {
        draw_string(7, MODE_REPLACE, -1, rotation, x, y, s, display_box);
    }
    // The cells of a cols x rows terminal, in style.
    std::vector<Cell> cells_at(int cols, int rows, CellStyle style = {})
    {
        layout = cell_layout(cols, rows, framebuffer);
        std::vector<Cell> cells;
        // Tidied after the drawing and just before the glyphs are read, so that the list passed on
        // matches the present pixels.
        drawn_glyphs_tidy();
        cell_picture(framebuffer, drawn_glyphs(), layout, style, fills, cells);
        return cells;
    }
    // The result is UTF-8, so a byte offset equals a column only while every cell before it is
    // ASCII. The substr checks below rely on blank cells to the left of the words.
    std::string row_text(const std::vector<Cell>& cells, int row)
    {
        std::string s;
        for (int c = 0; c < layout.cols; ++c)
            append_utf8(s, cells[static_cast<size_t>(row) * layout.cols + c].ch);
        return s;
    }
    // Finds words only when they stand in neighbouring cells of one row; text split over two rows
    // does not count.
    bool row_has(const std::vector<Cell>& cells, const std::string& words)
    {
        for (int r = 0; r < layout.rows; ++r)
            if (row_text(cells, r).find(words) != std::string::npos)
                return true;
        return false;
    }
    const Cell& at(const std::vector<Cell>& cells, int row, int col)
    {
        return cells[static_cast<size_t>(row) * layout.cols + col];
    }
    CellLayout layout;
    // Kept through all cells_at calls of one test, so pattern numbers carry over between sizes and
    // styles; each test starts with an empty list.
    FillPatterns fills;
};

TEST_F(CellPictureTest, WordsAreCharactersAtTheNearestCellAndTurnedTextAColumn)
{
    text(80, text_row(2), "Hello world");
    text(163, text_row(5), "off the grid");  // 163 / 8 = 20.4: column 20
    text(600, 100, "Up", 1);                  // reads upwards: a column read downwards
    const std::vector<Cell> cells = cells_at(80, 30);
    EXPECT_EQ(row_text(cells, 2).substr(10, 11), "Hello world");
    EXPECT_EQ(row_text(cells, 5).substr(20, 12), "off the grid");
    std::string column;
    // Collects column 73 from the top down and skips blanks, so the order of the letters is
    // checked but not their rows. The column covers pixels 584 to 591, just left of the x of 600
    // given to the text.
    for (int r = 0; r < 30; ++r)
        if (cells[static_cast<size_t>(r) * 80 + 73].ch != ' ')
            append_utf8(column, cells[static_cast<size_t>(r) * 80 + 73].ch);
    EXPECT_EQ(column, "Up");
}

TEST_F(CellPictureTest, ACoveredLetterIsInkAndComesBackWithThePixelsUnderAWindow)
{
    text(80, text_row(3), "Title");
    const GBox window{60, 300, 200, 470};
    // Saved before the box is cleared, since restore_box has to bring back the pixels of "Title",
    // which lies at y 416 inside the window's 300 to 470.
    SavedBox* saved = fg_save(window);
    fill_box(0, MODE_REPLACE, -1, window);
    draw_box_outline(7, MODE_REPLACE, -1, 0, window, display_box);
    text(80, text_row(5), "Menu");
    std::vector<Cell> cells = cells_at(80, 30);
    EXPECT_FALSE(row_has(cells, "Title"));
    EXPECT_TRUE(row_has(cells, "Menu"));
    restore_box(saved);
    const int16_t y = static_cast<int16_t>(text_row(3));
    fill_box(7, MODE_REPLACE, -1, {88, y, 95, static_cast<int16_t>(y + 7)});  // half an "i" inked over
    cells = cells_at(80, 30);
    EXPECT_FALSE(row_has(cells, "Menu"));
    EXPECT_TRUE(row_has(cells, "T"));
    EXPECT_FALSE(row_has(cells, "Title")) << "the letter inked over is ink, not a letter";
    // Pixel 88 is column 11 (88 / 8), the cell of the "i": it must still show something, though no
    // longer its letter.
    EXPECT_NE(at(cells, 3, 11).ch, U' ');
}

TEST_F(CellPictureTest, InFewerRowsThanTheScreenHasEveryLineOfTextKeepsARow)
{
    // A title at the top and a six-line menu at the bottom, 16 pixels apart.
    text(104, text_row(0), "Chart title");
    const char* menu[] = {"Vertical bar chart", "Axes", "eXchange", "hide Menu", "Quit"};
    // The lines start at y 68, 52, 36, 20 and 4, off the 16-pixel row grid. In 12 rows a cell is
    // 40 pixels high, so the nearest row alone would put several of them on top of each other.
    for (int i = 0; i < 5; ++i)
        text(88, 16 * (4 - i) + 4, menu[i]);
    draw_line_clipped(7, MODE_REPLACE, -1, 0, {40, 120, 600, 400}, display_box);
    for (int rows : {24, 12, 30, 50}) {
        const std::vector<Cell> cells = cells_at(80, rows);
        EXPECT_TRUE(row_has(cells, "Chart title")) << rows;
        for (const char* m : menu)
            EXPECT_TRUE(row_has(cells, m)) << m << " at " << rows << " rows";
    }
}

TEST_F(CellPictureTest, EachFillPatternIsItsOwnColourOrFillCharacterAndTheKeyMatches)
{
    // Sets a pixel where bit (x + y * step) mod 8 of the pattern is 1. A step of 1 shifts the
    // stripes a pixel each row, 0 keeps them upright. Counting from the screen's origin and not
    // the box's corner gives the swatch the same tile as its bars.
    auto fill = [](int x1, int y1, int x2, int y2, uint8_t pattern_row_bits, int step) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if ((pattern_row_bits >> ((x + y * step) & 7)) & 1)
                    draw_dot(7, MODE_REPLACE, -1, x, y);
    };
    fill(40, 100, 120, 300, 0x33, 1);   // stripes falling one way
    fill(200, 100, 280, 300, 0x11, 0);  // thin vertical stripes
    fill(400, 350, 416, 366, 0x33, 1);  // a key swatch of the first
    draw_line_clipped(7, MODE_REPLACE, -1, 0, {0, 50, 639, 50}, display_box);
    struct Size {
        int cols, rows;
    };
    // At 80 x 30 a cell is exactly 8 x 16 pixels; at 100 x 40 it is 6.4 x 12, so cell edges fall
    // inside the pattern's 8-pixel period and the match must still hold.
    for (Size size : {Size{80, 30}, Size{100, 40}, Size{200, 60}})
    for (bool colours : {true, false}) {
        const std::vector<Cell> cells = cells_at(size.cols, size.rows, {CellSymbols::braille, colours});
        // Screen y counts up from the bottom and rows count down from the top, hence 479 - y. In
        // 30 rows, y 200 gives 279 * 30 / 480 = row 17.
        auto look = [&](int x, int y) {  // the cell over screen pixel (x, y)
            const Cell& c = at(cells, (479 - y) * layout.rows / 480, x * layout.cols / 640);
            return colours ? std::to_string(c.colour) : std::to_string(c.ch);
        };
        EXPECT_NE(look(80, 200), look(240, 200)) << size.cols;
        EXPECT_EQ(look(80, 200), look(80, 250)) << size.cols;
        EXPECT_EQ(look(80, 200), look(408, 358)) << "the swatch as its bars, at " << size.cols;
        EXPECT_NE(at(cells, 0, 0).ch, U'█');
        // The one-pixel line is in every cell it crosses.
        for (int c = 0; c < layout.cols; ++c)
            EXPECT_NE(at(cells, (479 - 50) * layout.rows / 480, c).ch, U' ') << c << " of " << size.cols;
    }
}

TEST_F(CellPictureTest, PlainTextHoldsNoControlByteAndUpdatesSendOnlyWhatChanged)
{
    // Escape, bell and byte 1 are drawn here as characters of the font; the plain text must not
    // pass them on as control bytes.
    text(80, text_row(2), "\x1b[31m\x07\x01 words");
    draw_line_clipped(7, MODE_REPLACE, -1, 0, {0, 0, 639, 479}, display_box);
    std::vector<Cell> cells = cells_at(80, 30, {CellSymbols::ascii, false});
    const std::string plain = cell_text(cells, layout, false);
    for (unsigned char c : plain)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << static_cast<int>(c);
    EXPECT_NE(plain.find("words"), std::string::npos);
    EXPECT_NE(plain.find_first_of("/-"), std::string::npos) << "the diagonal";

    cells = cells_at(80, 30);
    // Empty, so not of the layout's size: the first update sends every cell, and the second finds
    // nothing changed.
    std::vector<Cell> shown;
    std::string all, again, changed;
    cell_update(cells, layout, shown, all);
    cell_update(cells, layout, shown, again);
    text(8, text_row(20), "x");
    cell_update(cells_at(80, 30), layout, shown, changed);
    EXPECT_GT(all.size(), 80u * 30);
    EXPECT_TRUE(again.empty());
    // Row 20 and column 1 become 21 and 2, as terminal positions count from 1; then a colour reset
    // and the one letter.
    EXPECT_EQ(changed, "\033[21;2H\033[0mx");
    for (size_t i = 0; i < all.size(); ++i) {
        if (static_cast<unsigned char>(all[i]) < 0x20) {
            EXPECT_EQ(all[i], '\033') << "only escape sequences, at " << i;
        }
    }
}

TEST(CellLayoutTest, AllRowsAndA4To3PictureOfColumnsCentredWithinBounds)
{
    Framebuffer fb;
    fb.width = 640;
    fb.height = 480;
    fb.cell_height = 16;
    struct Case {
        int cols, rows, col, want_cols, want_rows;
    };
    // 80 x 24 keeps 80 columns, one a character (640 / 8), though 4:3 would take 64. 50 rows take
    // 50 * 8 / 3 = 133 columns, leaving (160 - 133) / 2 = 13 at the left.
    const Case cases[] = {{80, 24, 0, 80, 24}, {160, 50, 13, 133, 50}, {60, 20, 0, 60, 20},
                          {80, 60, 0, 80, 30}, {65535, 65535, 0, 1000, 375}};
    for (const Case& c : cases) {
        const CellLayout l = cell_layout(c.cols, c.rows, fb);
        EXPECT_EQ(l.col, c.col) << c.cols << "x" << c.rows;
        EXPECT_EQ(l.cols, c.want_cols) << c.cols << "x" << c.rows;
        EXPECT_EQ(l.rows, c.want_rows) << c.cols << "x" << c.rows;
    }
}

TEST(TerminalKindTest, ColoursAndSymbols)
{
    EXPECT_TRUE(terminal_has_colours("xterm-256color", nullptr));
    EXPECT_TRUE(terminal_has_colours("xterm-256color", ""));
    // Any text in the second argument turns colours off; null and empty both leave them on.
    EXPECT_FALSE(terminal_has_colours("xterm-256color", "1"));
    EXPECT_FALSE(terminal_has_colours("vt100", nullptr));
    EXPECT_EQ(terminal_cell_symbols("xterm", true), CellSymbols::braille);
    EXPECT_EQ(terminal_cell_symbols("linux", true), CellSymbols::blocks);
    EXPECT_EQ(terminal_cell_symbols("xterm", false), CellSymbols::ascii);
}

}  // namespace
