// Text display over the model: cells drawn onto the outer terminal, the
// saved rectangle put back exactly, cells addressed as text memory.
#include "platform/terminal/text_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct TextDisplayTest : ::testing::Test {
    ScreenModel model{25, 80};
    std::string sent;

    void SetUp() override
    {
        setenv("LANG", "C.UTF-8", 1);
        display_attach(&model, [this](std::string_view bytes) { sent.append(bytes); });
    }
    void TearDown() override
    {
        display_attach(nullptr, nullptr);
        unsetenv("LANG");
    }
    void feed(const std::string& bytes) { model_feed(model, bytes.data(), bytes.size()); }
};

TEST_F(TextDisplayTest, WritesAreReadBackAndDrawnInOneBurst)
{
    display_open();
    display_fill_rect(0x1F20, 1, 1, 2, 3);
    display_move(1, 2);
    display_puts("ab");
    display_box(0, 0x1F, 0, 0, 3, 4);
    EXPECT_EQ(display_read_cell(1, 2), 0x0761);
    EXPECT_EQ(display_read_cell(2, 1), 0x1F20);
    EXPECT_EQ(display_read_cell(0, 0), 0x1FC9);
    EXPECT_EQ(display_read_cell(3, 4), 0x1FBC);
    EXPECT_EQ(display_read_cell(0, 2), 0x1FCD);
    EXPECT_EQ(display_read_cell(2, 0), 0x1FBA);
    EXPECT_TRUE(sent.empty());
    display_flush();
    ASSERT_EQ(sent.rfind("\033[?25l\033[4l\033[?6l\033(B", 0), 0u);
    EXPECT_NE(sent.find("\xe2\x95\x94"), std::string::npos); // the corner as UTF-8
    EXPECT_NE(sent.find("\033[0;97;44m"), std::string::npos); // white on blue
    // The cursor put back where the model has it, by position, with the pen.
    EXPECT_EQ(sent.substr(sent.size() - 16), "\033[1;1H\033[0m\033[?25h");
    EXPECT_EQ(sent.find("\0337"), std::string::npos);
    EXPECT_EQ(sent.find("\0338"), std::string::npos);
}

// What the inner program set is put back after a burst: its pen, insert
// mode, character set and cursor, and a cursor waiting past the right edge
// (by writing the last cell again). Its own saved cursor is never touched.
TEST_F(TextDisplayTest, ABurstPutsBackTheInnerProgramsState)
{
    struct Case {
        const char* inner;
        const char* ending;
    };
    const Case cases[] = {
        {"\0337\033[3;5H", "\033[3;5H\033[0m\033[?25h"},
        {"\033[4h\033[31m\033(0\033[2;2H", "\033[2;2H\033[0;31m\033(0\033[4h\033[?25h"},
        {"\033[1;75Hab12*4", "\033[1;80H\033[0m4\033[0m\033[?25h"},
        {"\033[?25l\033[5;1Hx", "\033[5;2H\033[0m"},
    };
    for (const Case& c : cases) {
        feed("\033c");
        feed(c.inner);
        display_attach(&model, [this](std::string_view bytes) { sent.append(bytes); });
        sent.clear();
        display_open();
        display_move(10, 10);
        display_puts("x");
        display_flush();
        std::string ending = c.ending;
        ASSERT_GE(sent.size(), ending.size());
        EXPECT_EQ(sent.substr(sent.size() - ending.size()), ending) << c.inner;
        EXPECT_EQ(sent.find("\0337"), std::string::npos);
        EXPECT_EQ(sent.find("\0338"), std::string::npos);
    }
}

// After a narrowing resize, putting the rectangle back draws the screen as
// the model now holds it, not the old layout.
TEST_F(TextDisplayTest, RestoreAfterAResizeDrawsTheModelAtItsSize)
{
    feed("\033[6;1H" + std::string(80, 'a'));
    uint16_t saved[31 * 8];
    display_save_rect(saved, 5, 24, 12, 54);
    display_fill_rect(0x0720, 5, 24, 12, 54);
    display_flush();
    model_resize(model, 25, 40);
    sent.clear();
    display_restore_rect(saved, 5, 24, 12, 54);
    display_flush();
    EXPECT_NE(sent.find("\033[2J"), std::string::npos);
    EXPECT_EQ(sent.find(";41H"), std::string::npos); // nothing beyond the 40 columns
    EXPECT_NE(sent.find("\033[6;1H"), std::string::npos);
    EXPECT_EQ(display_read_cell(5, 30) & 0xFF, 'a');
}

TEST_F(TextDisplayTest, WithoutUtf8TheFrameIsAscii)
{
    setenv("LANG", "C", 1);
    display_attach(&model, [this](std::string_view bytes) { sent.append(bytes); });
    display_box(0, 0x07, 0, 0, 2, 3);
    display_flush();
    for (unsigned char c : sent)
        ASSERT_LT(c, 0x80);
    EXPECT_NE(sent.find("="), std::string::npos);
    EXPECT_NE(sent.find("+"), std::string::npos);
    EXPECT_NE(sent.find("|"), std::string::npos);
}

TEST_F(TextDisplayTest, ColumnBeforeZeroIsTheRowAbove)
{
    feed("\033[1;80H\033[32mq\033[0m");
    EXPECT_EQ(display_read_cell(1, -1), 0x0271);
    EXPECT_EQ(display_read_cell(0, -1), 0x0720); // before the first cell
    display_move(5, 78);
    display_puts("xyz"); // clipped, never wrapped
    EXPECT_EQ(display_read_cell(5, 79) & 0xFF, 'y');
    EXPECT_EQ(display_read_cell(6, 0) & 0xFF, ' ');
}

TEST_F(TextDisplayTest, RestoreDrawsTheModelCellsExactly)
{
    feed("\033[3;1H\033[38;2;10;20;30mrgb\033[0m \xe4\xb8\xad!");
    uint16_t area[40];
    display_save_rect(area, 2, 0, 3, 9);
    display_fill_rect(0x0720, 2, 0, 3, 9);
    display_flush();
    sent.clear();
    display_restore_rect(area, 2, 0, 3, 9);
    display_flush();
    EXPECT_NE(sent.find("\033[0;38;2;10;20;30mr"), std::string::npos);
    EXPECT_NE(sent.find("\xe4\xb8\xad"), std::string::npos);
    EXPECT_EQ(display_read_cell(2, 0), model_pc_cell(model, 2, 0));
}

TEST_F(TextDisplayTest, InnerOutputEndsThePopUpCells)
{
    display_move(0, 0);
    display_puts("box");
    EXPECT_EQ(display_read_cell(0, 1) & 0xFF, 'o');
    feed("\033[10;1Hz");
    EXPECT_EQ(display_read_cell(0, 1) & 0xFF, ' ');
}

TEST_F(TextDisplayTest, ResizeDuringAPopUp)
{
    feed("\033[6;25Hunder");
    uint16_t area[2000];
    display_save_rect(area, 5, 24, 12, 54);
    display_fill_rect(0x0720, 5, 24, 12, 54);
    model_resize(model, 8, 40);
    display_move(11, 26);
    display_puts("Press");
    display_restore_rect(area, 5, 24, 12, 54);
    display_flush();
    EXPECT_EQ(text_screen.rows, 8);
    EXPECT_EQ(display_read_cell(5, 25) & 0xFF, 'n');
    model_resize(model, 25, 80);
    EXPECT_EQ(display_read_cell(5, 28) & 0xFF, 'r');
}

} // namespace
