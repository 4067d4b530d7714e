// Text display over the model: cells drawn onto the outer terminal, the
// saved rectangle put back exactly, cells addressed as text memory.
#include "platform/terminal/text_display.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextDisplayTest : ::testing::Test {
    ScreenModel model{25, 80};
    std::string sent;

    void SetUp() override
    {
        display_attach(&model, [this](std::string_view bytes) { sent.append(bytes); });
    }
    void TearDown() override { display_attach(nullptr, nullptr); }
    void feed(const std::string &bytes) { model_feed(model, bytes.data(), bytes.size()); }
};

TEST_F(TextDisplayTest, WritesAreReadBackAndDrawnInOneSavedBurst)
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
    ASSERT_EQ(sent.rfind("\0337", 0), 0u);
    EXPECT_NE(sent.find("\xe2\x95\x94"), std::string::npos); // the corner as UTF-8
    EXPECT_NE(sent.find("\033[0;97;44m"), std::string::npos); // white on blue
    EXPECT_EQ(sent.substr(sent.size() - 8), "\0338\033[?25h");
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
