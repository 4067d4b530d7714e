// Tests of the terminal's picture: what the answers say, where the picture
// goes, and that only what changed is sent again.
#include "platform/monitor/terminal_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/monitor/terminal_query.h"

namespace {

TEST(TerminalAnswersTest, ReadsEachAnswerAndKeepsTypedKeys)
{
    // `typed` is what must be left over once the terminal's answers are taken out: the bytes that
    // count as keys.
    struct Case {
        const char* bytes;
        TerminalGraphics graphics;
        bool finished;
        const char* typed;
    };
    // A refused kitty query falls back on the 4 in the closing `c` answer, which stands for sixel.
    // Without either the result is symbols. The last case lacks that closing `c`, so it must come
    // back unfinished.
    const Case cases[] = {
        {"\033_Gi=31;OK\033\\\033[?62;22c", TerminalGraphics::kitty, true, ""},
        {"\033_Gi=31;ENOENT:no\033\\\033[?62;4;22c", TerminalGraphics::sixel, true, ""},
        {"\033[?1;2c", TerminalGraphics::symbols, true, ""},
        {"v\033[?6c", TerminalGraphics::symbols, true, "v"},  // a key typed before the answer
        {"\033[?62;4", TerminalGraphics::sixel, false, ""},   // not all here: sixel only by name
    };
    // Every case gets this name, yet the third and fourth still expect symbols: the name may
    // decide only when the answers are unfinished.
    char term[] = "TERM=mlterm";
    char* env[] = {term, nullptr};
    for (const Case& c : cases) {
        std::string typed;
        TerminalAnswers a = parse_terminal_answers(c.bytes, typed);
        EXPECT_EQ(a.finished, c.finished) << c.bytes;
        EXPECT_EQ(typed, c.typed) << c.bytes;
        EXPECT_EQ(choose_terminal_graphics(a, env), c.graphics) << c.bytes;
    }
    std::string typed;
    // The `S` answer gives width before height, but both `t` answers give height first: 6;16;8 is
    // a cell 8 wide and 16 high.
    TerminalAnswers a = parse_terminal_answers(
        "\033[?2;0;1000;800S\033[6;16;8t\033[4;480;640t\033[?62;4c", typed);
    EXPECT_EQ(a.sixel_width, 1000);
    EXPECT_EQ(a.sixel_height, 800);
    EXPECT_EQ(a.cell_width, 8);
    EXPECT_EQ(a.cell_height, 16);
    EXPECT_EQ(a.text_width, 640);
    EXPECT_EQ(a.text_height, 480);
}

TEST(PictureLayoutTest, FitsTheScreenAt4To3AndNeverReachesTheBottomRowInSixels)
{
    struct Case {
        TerminalGraphics graphics;
        TerminalGeometry g;
        int col, cols, rows, width, height;
    };
    // Third case: 29 usable rows of 16 give 464 pixels, cut to 77 bands of six, 462. The width is
    // then 462 * 4 / 3 = 616, or 77 columns, and (80 - 77) / 2 starts it at column 1. In the
    // symbols case 800 x 600 terminal pixels become 800 x 300 samples, 8 x 8 to a cell.
    const Case cases[] = {
        {TerminalGraphics::kitty, {80, 30, 8, 16}, 0, 80, 30, 640, 480},
        {TerminalGraphics::sixel, {80, 31, 8, 16}, 0, 80, 30, 640, 480},
        {TerminalGraphics::sixel, {80, 30, 8, 16}, 1, 77, 29, 616, 462},  // 464 cut to sixel bands
        {TerminalGraphics::kitty, {200, 30, 8, 16}, 60, 80, 30, 640, 480},  // wide: centred
        {TerminalGraphics::kitty, {200, 60, 8, 16, 640, 480}, 60, 80, 30, 640, 480},  // limit
        {TerminalGraphics::symbols, {100, 40, 8, 16}, 0, 100, 38, 800, 300},
    };
    for (const Case& c : cases) {
        PictureLayout p = picture_layout(c.graphics, c.g);
        EXPECT_EQ(p.col, c.col) << c.g.cols << "x" << c.g.rows;
        EXPECT_EQ(p.cols, c.cols) << c.g.cols << "x" << c.g.rows;
        EXPECT_EQ(p.rows, c.rows) << c.g.cols << "x" << c.g.rows;
        EXPECT_EQ(p.width, c.width) << c.g.cols << "x" << c.g.rows;
        EXPECT_EQ(p.height, c.height) << c.g.cols << "x" << c.g.rows;
        int usable = c.graphics == TerminalGraphics::sixel ? c.g.rows - 1 : c.g.rows;
        EXPECT_LE(p.row + p.rows, usable);
    }
}

TEST(PictureUpdateTest, SendsOnlyWhatChanged)
{
    Framebuffer fb;
    fb.width = 640;
    fb.height = 480;
    fb.pixels.assign(640 * 480, 0);
    uint32_t palette[256] = {0, 0xFFFFFF};
    for (TerminalGraphics g : {TerminalGraphics::kitty, TerminalGraphics::sixel}) {
        TerminalPicture picture;
        // With 31 rows both protocols get the same 640 x 480 picture in 30 cell rows: sixel gives
        // up the last row, and kitty is held to 480 by its width.
        picture_start(picture, g, {80, 31, 8, 16}, palette);
        std::string full, same, changed;
        picture_update(picture, fb, full);
        picture_update(picture, fb, same);
        // Framebuffer rows count from the bottom, so y 4 to 11 land on canvas rows 468 to 475, all
        // inside cell row 29 (464 to 479).
        auto mark = [&](uint8_t colour) {  // a small square near the bottom of the screen
            for (int y = 4; y < 12; ++y)
                for (int x = 8; x < 24; ++x)
                    fb.pixels[y * 640 + x] = colour;
        };
        mark(1);
        picture_update(picture, fb, changed);
        // The framebuffer is shared by both passes, so the square is wiped for the next protocol
        // to start from a blank screen.
        mark(0);
        EXPECT_FALSE(full.empty());
        EXPECT_TRUE(same.empty()) << "nothing changed, nothing sent";
        EXPECT_FALSE(changed.empty()) << static_cast<int>(g);
        EXPECT_LT(changed.size() * 4, full.size()) << "a pixel costs less than a quarter frame";
        if (g == TerminalGraphics::kitty) {
            // The square touches the last cell row alone, so its image must be sent and the top
            // row's must not. The comma keeps a longer number from matching.
            EXPECT_NE(changed.find("i=" + std::to_string(KITTY_FIRST_ID + 29) + ","), std::string::npos);
            EXPECT_EQ(changed.find("i=" + std::to_string(KITTY_FIRST_ID) + ","), std::string::npos);
            EXPECT_NE(picture_removal(picture).find("a=d,d=I,i=" + std::to_string(KITTY_FIRST_ID + 29)),
                      std::string::npos);
        }
    }
}

}  // namespace

namespace {

TEST(ScalePictureTest, ShrinkingKeepsEveryOnePixelLine)
{
    Framebuffer fb;
    fb.width = 640;
    fb.height = 480;
    fb.pixels.assign(640 * 480, 0);
    for (int x = 0; x < 640; ++x)
        fb.pixels[static_cast<size_t>(201) * 640 + x] = 7;  // a horizontal line, row 201
    for (int y = 0; y < 480; ++y)
        fb.pixels[static_cast<size_t>(y) * 640 + 333] = 7;  // a vertical one, column 333
    // A canvas pixel covers one or two screen pixels across at 533, exactly two at 320 and six or
    // seven at 100.
    for (int width : {533, 320, 100}) {
        PictureLayout p;
        // Cells round up, so the canvas can be wider than the picture: 533 pixels take 67 cells,
        // 536 pixels. The loops below therefore stop at the picture's size but step by the canvas
        // width.
        p.cols = (width + 7) / 8;
        p.rows = (width * 3 / 4 + 15) / 16;
        p.sample_width = 8;
        p.sample_height = 16;
        p.width = width;
        p.height = width * 3 / 4;
        std::vector<uint8_t> canvas;
        scale_picture(fb, p, canvas);
        int across = 0, down = 0;
        for (int y = 0; y < p.height; ++y) {
            bool full = true;
            for (int x = 0; x < p.width; ++x)
                full = full && canvas[static_cast<size_t>(y) * p.canvas_width() + x] == 7;
            across += full;
        }
        for (int x = 0; x < p.width; ++x) {
            bool full = true;
            for (int y = 0; y < p.height; ++y)
                full = full && canvas[static_cast<size_t>(y) * p.canvas_width() + x] == 7;
            down += full;
        }
        // The blocks neither overlap nor leave gaps, so each line fills exactly one canvas row or
        // column. At 320 these are row 139 and column 166. Zero would mean a lost or broken line,
        // two a doubled one.
        EXPECT_EQ(across, 1) << width;
        EXPECT_EQ(down, 1) << width;
    }
}

TEST(PictureLayoutTest, SizesNoScreenHasAreBounded)
{
    // Limits of 0 and, once clamped, -5 mean no limit given, so the built-in largest picture
    // applies.
    const TerminalGeometry hostile[] = {
        {65535, 65535, 1, 1, 2147483647, 2147483647},
        {1000, 1000, 65535, 65535, 0, 0},
        {65535, 65535, 257, 257, -5, -5},
    };
    for (TerminalGraphics g : {TerminalGraphics::kitty, TerminalGraphics::sixel}) {
        for (const TerminalGeometry& geometry : hostile) {
            const PictureLayout p = picture_layout(g, geometry);
            // The picture keeps to the bound, but its canvas is rounded up to whole cells, hence
            // the allowance of one largest cell.
            EXPECT_LE(p.canvas_width(), terminal_most_width + terminal_most_cell_pixels);
            EXPECT_LE(p.canvas_height(), terminal_most_height + terminal_most_cell_pixels);
            EXPECT_GT(p.width, 0);
            EXPECT_LE(p.col + p.cols, terminal_most_cells);
        }
    }
}

}  // namespace
