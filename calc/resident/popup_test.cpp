// The pop-up on a modelled screen: the calculation read before the cursor,
// the box, results and reports in it, the keys, and typing into the
// keyboard buffer.
#include "calc/resident/popup.h"

#include "calc/expr/error_report.h"
#include "calc/expr/math_error.h"
#include "calc/resident/command_line.h"
#include "platform/terminal/bios.h"
#include "platform/terminal/text_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

uint16_t next_key = 0x011B;
uint16_t fake_wait_key() { return next_key; }

struct PopUpTest : ::testing::Test {
    std::unique_ptr<ScreenModel> model;
    std::string sent;

    void SetUp() override
    {
        use_screen(25, 80);
        error_hook = calculator_error_hook;
        set_math_error_handler(math_error_hook);
        set_report_display(show_report_lines);
        clear_exit_on_report();
        keyboard_buffer_reset();
        bios_wait_key_hook = fake_wait_key;
    }
    void TearDown() override
    {
        display_attach(nullptr, nullptr);
        bios_wait_key_hook = nullptr;
    }
    void use_screen(int rows, int cols)
    {
        model = std::make_unique<ScreenModel>(rows, cols);
        display_attach(model.get(), [this](std::string_view b) { sent.append(b); });
    }
    // Writes text on the modelled screen; the cursor stays after it.
    void screen(const std::string &bytes) { model_feed(*model, bytes.data(), bytes.size()); }
    std::string row_text(int row, int col, int length)
    {
        std::string text;
        for (int c = col; c < col + length; ++c)
            text += static_cast<char>(display_read_cell(row, c) & 0xFF);
        return text;
    }
    std::string box_line(int row) { return row_text(row, box_left + 2, 27); }
    std::string typed()
    {
        std::string text;
        uint16_t key;
        while (keyboard_buffer_get(key))
            text += static_cast<char>(key & 0xFF);
        return text;
    }
    std::string pop_up_with(uint16_t key)
    {
        next_key = key;
        pop_up();
        return typed();
    }
};

std::string padded(const std::string &text, size_t width = 27)
{
    return text + std::string(width - text.size(), ' ');
}

TEST_F(PopUpTest, ReadCalculationBeforeTheCursor)
{
    struct ReadCase {
        const char *screen; // written from the top left; the cursor ends after it
        const char *calculation;
    };
    const ReadCase cases[] = {
        {"C:\\> 3+4", "3+4"},
        {"C:\\> 3+4 ", ""},                 // right after a space
        {"x=2*3.5", "x=2*3.5"},            // touching the left edge
        {"abc\r\n", ""},                    // cursor in column 0
        {"\xc3\xa9" "3+4", "3+4"},          // e acute is 0x82
        {"\xe2\x95\x91" "1/2", "1/2"},      // a frame line
        {"\xe4\xb8\xad" "2pow3", "2pow3"},  // a wide character the code page lacks
        {"a\tb", "b"},                      // the tab left blanks
    };
    for (const ReadCase &c : cases) {
        use_screen(25, 80);
        screen(std::string("\033[H\033[2J") + c.screen);
        VTermPos pos = model_cursor(*model);
        cursor_row = pos.row;
        cursor_col = pos.col;
        read_calculation();
        EXPECT_STREQ(expression_text, c.calculation) << c.screen;
    }
}

TEST_F(PopUpTest, BoxAttributeIsTheCellBeforeTheCursor)
{
    screen("\033[44;33m3+4\033[0m ");
    cursor_row = 0;
    cursor_col = 3;
    read_calculation();
    EXPECT_EQ(box_attribute, 0x16);
    // Column 0: the last cell of the row above.
    screen("\033[1;80H\033[41m!\033[0m");
    cursor_row = 1;
    cursor_col = 0;
    read_calculation();
    EXPECT_EQ(box_attribute, 0x47);
    EXPECT_STREQ(expression_text, "");
}

TEST_F(PopUpTest, ACalculationOver121CharactersIsRefusedAndNothingIsTyped)
{
    use_screen(25, 200);
    std::string zeros;
    for (int i = 0; i < 57; ++i)
        zeros += "+0";
    // 121 characters are evaluated; of 123456+0+0... (122) the 121 nearest
    // the cursor would be another calculation, = 23456.
    screen(" 1234567" + zeros);
    EXPECT_EQ(pop_up_with(0x1C0D), "= 1234567");
    screen("\033[H\033[2J 123456+0" + zeros);
    EXPECT_EQ(pop_up_with(0x1C0D), "");
    EXPECT_EQ(box_line(8), "Error: the calculation is 1");
    EXPECT_EQ(row_text(9, box_left + 2, 11), "at most 121");
    EXPECT_EQ(read_last_code(), 1);
}

TEST_F(PopUpTest, ACalculationEndingInTheLastColumnIsReadWhole)
{
    // The cursor waits past the right edge after 12*34 fills the row.
    screen(std::string(74, 'x') + " 12*34");
    bios_cursor_position(0, cursor_row, cursor_col);
    EXPECT_EQ(cursor_col, 80);
    EXPECT_EQ(pop_up_with(0x1C0D), "= 408");
    // Moved back onto the last cell, the cursor stands on the 4.
    screen("\033[D\033[C");
    bios_cursor_position(0, cursor_row, cursor_col);
    EXPECT_EQ(cursor_col, 79);
}

// The sum 1+2+...+n as typed.
std::string sum_text(int n)
{
    std::string text = "1";
    for (int i = 2; i <= n; ++i)
        text += "+" + std::to_string(i);
    return text;
}

TEST_F(PopUpTest, ACalculationIsReadAcrossTheRowsItWrappedInto)
{
    const std::string sum = sum_text(20);   // 50 characters
    const std::string sum16 = sum_text(16); // 38: fills a row after "$ "
    ASSERT_EQ(sum16.size(), 38u);
    struct WrapCase {
        std::string screen; // on a 40-column screen, after clearing it; the cursor ends after it
        std::string read;   // the calculation read
    };
    const WrapCase cases[] = {
        // Typed after a prompt, run on into the next row.
        {"$ " + sum, sum},
        // The same characters with a line end of their own: the second row
        // holds a calculation of its own.
        {"$ " + sum.substr(0, 38) + "\r\n" + sum.substr(38), sum.substr(38)},
        // Filling the row exactly, the cursor at the start of the next one
        // (as a shell leaves it, after a blank and a carriage return).
        {"$ " + sum16 + " \r", sum16},
        // Over three rows from the left edge.
        {sum + "+" + sum, sum + "+" + sum},
        // A blank at the end of the row above ends the calculation there.
        {std::string(39, 'x') + " " + sum.substr(0, 10), sum.substr(0, 10)},
    };
    for (const WrapCase& c : cases) {
        use_screen(25, 40);
        screen("\033[H\033[2J" + c.screen);
        bios_cursor_position(0, cursor_row, cursor_col);
        read_calculation();
        EXPECT_EQ(std::string(expression_text), c.read) << c.screen;
        EXPECT_TRUE(calculation_start_known) << c.screen;
    }
    use_screen(25, 40);
    screen("$ " + sum);
    EXPECT_EQ(pop_up_with(0x1C0D), "= 210");
    // 1+1+...+11 of 130 characters over two rows: more than 121 are
    // refused, never cut to the 121 nearest the cursor.
    std::string ones;
    for (int i = 0; i < 64; ++i)
        ones += "1+";
    ones += "11";
    ASSERT_EQ(ones.size(), 130u);
    use_screen(25, 80);
    screen("$ " + ones);
    EXPECT_EQ(pop_up_with(0x1C0D), "");
    EXPECT_EQ(box_line(8), "Error: the calculation is 1");
    EXPECT_EQ(row_text(8, box_left + 2, 29), "Error: the calculation is 130");
}

TEST_F(PopUpTest, ACalculationWhoseStartCannotBeKnownIsRefused)
{
    const std::string sum = sum_text(20); // 50 characters: 40 on one row, 12 on the next
    // The row holding its start scrolled off the top of a three-row screen.
    use_screen(3, 40);
    screen("\033[3;1H$ " + sum + "\r\n\r\n");
    cursor_row = 0;
    cursor_col = 12;
    read_calculation();
    EXPECT_FALSE(calculation_start_known);
    // After the screen was made narrower, a row that ran on from the row
    // above no longer tells where its text starts.
    use_screen(25, 40);
    screen("$ " + sum);
    model_resize(*model, 25, 30);
    bios_cursor_position(0, cursor_row, cursor_col);
    EXPECT_EQ(pop_up_with(0x1C0D), "");
    EXPECT_EQ(box_line(8), "Error: cannot tell where th");
    EXPECT_EQ(read_last_code(), 1);
    // A row of its own keeps its start, and so does one after a blank.
    use_screen(25, 40);
    screen("3+4\r\n5*6");
    model_resize(*model, 25, 30);
    bios_cursor_position(0, cursor_row, cursor_col);
    read_calculation();
    EXPECT_TRUE(calculation_start_known);
    EXPECT_STREQ(expression_text, "5*6");
}

TEST_F(PopUpTest, BoxGeometry)
{
    struct GeometryCase {
        int cols;
        size_t length;
        int left, right;
    };
    const GeometryCase cases[] = {
        {80, 3, 24, 54},  {80, 26, 24, 54}, {80, 27, 24, 55}, {80, 28, 23, 55}, {80, 40, 17, 61},
        {80, 75, 0, 79},  // W = 79: the widest box that fits
        {80, 76, 0, 79},  // wider than the screen: narrowed to it
        {80, 121, 0, 79},
        {40, 3, 9, 39},   // would leave a narrow screen: moved left
        {32, 3, 1, 31},
    };
    for (const GeometryCase &c : cases) {
        use_screen(25, c.cols);
        std::string text(c.length, '1');
        std::snprintf(expression_text, sizeof expression_text, "%s", text.c_str());
        draw_result_box();
        SCOPED_TRACE(std::to_string(c.cols) + " columns, length " + std::to_string(c.length));
        EXPECT_EQ(box_left, c.left);
        EXPECT_EQ(box_right, c.right);
        EXPECT_EQ(display_read_cell(box_top, box_left) & 0xFF, 0xC9);
        EXPECT_EQ(display_read_cell(box_top, box_right) & 0xFF, 0xBB);
        EXPECT_EQ(display_read_cell(box_bottom, box_left) & 0xFF, 0xC8);
        EXPECT_EQ(display_read_cell(box_bottom, box_right) & 0xFF, 0xBC);
        EXPECT_EQ(display_read_cell(9, box_right) & 0xFF, 0xBA);
        int title = 34 + box_left - (39 - static_cast<int>(std::max<size_t>(c.length + 4, 30)) / 2);
        EXPECT_EQ(row_text(box_top, title, 10), " CORBISAL ");
        // The calculation never overwrites the right frame.
        evaluate_and_show();
        EXPECT_EQ(display_read_cell(7, box_right) & 0xFF, 0xBA);
    }
}

TEST_F(PopUpTest, EnterTypesTheResultAndRestoresTheScreen)
{
    screen("C:\\> 3+4");
    std::string before = row_text(0, 0, 80);
    EXPECT_EQ(pop_up_with(0x1C0D), "= 7");
    EXPECT_EQ(row_text(5, 24, 31), std::string(31, ' '));
    EXPECT_EQ(row_text(0, 0, 80), before);
}

TEST_F(PopUpTest, ResultBoxAndHintLines)
{
    screen("$ 2pow3.6+exp(lfact(5))/2.8+cos(3.3-2*ln4)");
    next_key = 'x';
    pop_up();
    EXPECT_EQ(row_text(7, box_left + 2, 40), "2pow3.6+exp(lfact(5))/2.8+cos(3.3-2*ln4)");
    EXPECT_EQ(row_text(8, box_left + 2, 11), "= 55.846989");
    // Any other key: the box stays, the hint lines are blank.
    EXPECT_EQ(box_line(10), padded(""));
    EXPECT_EQ(box_line(11), padded(""));
    EXPECT_EQ(typed(), "");
}

TEST_F(PopUpTest, HintLinesBeforeTheKey)
{
    screen("$ 1+1");
    uint16_t (*capture)() = [] {
        static std::string lines;
        lines = "";
        for (int row = 10; row <= 11; ++row)
            for (int c = 0; c < 27; ++c)
                lines += static_cast<char>(display_read_cell(row, box_left + 2 + c) & 0xFF);
        EXPECT_EQ(lines, padded("Press Enter to copy result") + padded("Press Esc to clear this box"));
        return static_cast<uint16_t>(0x011B);
    };
    bios_wait_key_hook = capture;
    pop_up();
}

TEST_F(PopUpTest, ReportLinesInTheBox)
{
    struct ReportCase {
        const char *calculation;
        const char *lines[3]; // rows 8, 9, 10
    };
    const ReportCase cases[] = {
        {"x=2*3.5", {"Error: syntax error -", "X=2*3.5", ""}},
        {"(3+4", {"Error: missing )", "", ""}},
        {"", {"Error: blank line", "", ""}},
        {"ln0", {"Mathematical error in", "function log()", "(singularity)"}},
        {"(3+4))", {"Error: syntax error -", ")", ""}},
    };
    static std::string shown[4];
    bios_wait_key_hook = [] {
        for (int row = 8; row <= 11; ++row) {
            shown[row - 8].clear();
            for (int c = 0; c < 27; ++c)
                shown[row - 8] += static_cast<char>(display_read_cell(row, box_left + 2 + c) & 0xFF);
        }
        return static_cast<uint16_t>(0x1C0D);
    };
    for (const ReportCase &c : cases) {
        use_screen(25, 80);
        screen(std::string("$ ") + c.calculation);
        EXPECT_EQ(pop_up_with(0x1C0D), "") << c.calculation; // Enter does not copy
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(shown[i], padded(c.lines[i])) << c.calculation << " row " << 8 + i;
        // No "Press Enter" line after a report.
        EXPECT_EQ(shown[3], padded("Press Esc to clear this box")) << c.calculation;
        // After the key the box stays with both hint rows blank.
        EXPECT_EQ(box_line(8), padded(c.lines[0])) << c.calculation;
        EXPECT_EQ(box_line(10), padded("")) << c.calculation;
        EXPECT_EQ(box_line(11), padded("")) << c.calculation;
    }
}

TEST_F(PopUpTest, EscPutsTheScreenBack)
{
    screen("\033[7;20H\033[1;32mgreen text under the box\033[0m\033[20;1H$ 9*9");
    std::string before[8];
    for (int row = 5; row <= 12; ++row)
        before[row - 5] = row_text(row, 0, 80);
    EXPECT_EQ(pop_up_with(0x011B), "");
    for (int row = 5; row <= 12; ++row)
        EXPECT_EQ(row_text(row, 0, 80), before[row - 5]);
    EXPECT_EQ(display_read_cell(6, 20), model_pc_cell(*model, 6, 20));
    EXPECT_NE(sent.find("\033[0;1;32m text under the b"), std::string::npos); // drawn again from the model
}

TEST_F(PopUpTest, FirstPopUpReleasesTheReserveBlock)
{
    reserve_block = std::malloc(RESERVE_BLOCK_SIZE);
    screen("$ 1");
    pop_up_with(0x011B);
    EXPECT_EQ(reserve_block, nullptr);
}

TEST(TypeIntoKeyboard, RingArithmetic)
{
    struct RingCase {
        uint16_t head;   // where the waiting keys start
        int waiting;     // keys already in the buffer
        const char *text;
        int typed;       // characters of the text that fit at once
    };
    const RingCase cases[] = {
        {0x1E, 0, "= 7", 3},
        {0x1E, 0, "= 1234567890123456", 15}, // 15 free slots in an empty buffer
        {0x1E, 3, "= 1234567890123456", 12}, // 12 with three keys waiting
        {0x3C, 3, "= 1234567890123456", 12}, // waiting keys wrap round the end
        {0x20, 0, "= 55.846989", 11},         // insertion wraps below the start
        {0x2A, 14, "= 7", 1},
        {0x2A, 15, "= 7", 0},                 // full
    };
    for (const RingCase &c : cases) {
        keyboard_buffer_reset();
        bda_set_word(bda_keyboard_head, c.head);
        bda_set_word(bda_keyboard_tail, c.head);
        std::string waiting;
        for (int i = 0; i < c.waiting; ++i) {
            ASSERT_TRUE(keyboard_buffer_put(static_cast<uint16_t>('a' + i)));
            waiting += static_cast<char>('a' + i);
        }
        type_into_keyboard(c.text);
        SCOPED_TRACE(std::string(c.text) + " with " + std::to_string(c.waiting) + " waiting");
        EXPECT_EQ(keyboard_buffer_count(), c.waiting + c.typed);
        std::string read;
        uint16_t key;
        while (keyboard_buffer_get(key))
            read += static_cast<char>(key & 0xFF);
        // The whole answer is read, then the keys that were waiting.
        EXPECT_EQ(read, std::string(c.text) + waiting);
    }
}

TEST(TypeIntoKeyboard, SlotsHoldScanCodeZeroAndHeadMovesDown)
{
    keyboard_buffer_reset();
    type_into_keyboard("= 7");
    EXPECT_EQ(bda_word(bda_keyboard_head), 0x38);
    EXPECT_EQ(bda_word(0x38), '=');
    EXPECT_EQ(bda_word(0x3A), ' ');
    EXPECT_EQ(bda_word(0x3C), '7');
}

} // namespace
