// One pop-up activation: screen read, box drawn, result shown, one key awaited.
#include "calc/resident/popup.h"

#include "calc/expr/error_report.h"
#include "calc/expr/expression_parser.h"
#include "calc/expr/number_text.h"
#include "calc/resident/command_line.h"
#include "platform/terminal/bios.h"
#include "platform/terminal/text_display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int cursor_row, cursor_col;
uint8_t box_attribute;
int box_left, box_right;
uint16_t screen_save_area[SCREEN_SAVE_CELLS];
int calculation_length;
bool calculation_start_known;
char result_text[RESULT_TEXT_SIZE];

namespace {

constexpr int title_column = 34;
constexpr uint16_t key_esc = 0x011B;
constexpr uint16_t key_enter = 0x1C0D;
constexpr std::size_t report_area_size = 86;

bool is_white_space(uint8_t ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// Writes text at (row, box_left + 2), cut where it would reach the right frame.
void box_text(int row, const char* text)
{
    // The frame column itself is left out: with edges 24 and 54 text runs from column 26 to 53,
    // which is 28 characters. In a very narrow box this goes negative and is raised to 0.
    int room = box_right - (box_left + 2);
    std::string shown(text);
    if (room < 0)
        room = 0;
    if (static_cast<int>(shown.size()) > room)
        shown.resize(static_cast<std::size_t>(room));
    display_move(row, box_left + 2);
    // Printed through %s so that a percent sign in the text is not taken as a format.
    display_printf("%s", shown.c_str());
}

} // namespace

void pop_up()
{
    // Clears what an earlier activation left; the later steps read both values to decide whether
    // there is an answer to show or copy.
    error_state = 0;
    clear_last_code();
    if (reserve_block) {
        std::free(reserve_block);
        // Later activations see null and do not free the block twice.
        reserve_block = nullptr;
    }
    int page;
    // Also fills in page, which the cursor query needs.
    bios_video_mode(page);
    bios_cursor_position(page, cursor_row, cursor_col);
    display_open();
    read_calculation();
    draw_result_box();
    evaluate_and_show();
    await_key();
}

void read_calculation()
{
    int c = cursor_col - 1;
    box_attribute = static_cast<uint8_t>(display_read_cell(cursor_row, c) >> 8);
    int cols = text_screen.cols > 0 ? text_screen.cols : 80;
    // Walked from the cursor to the left, and on into the row above where
    // the terminal wrapped the text into this one.
    std::string nearest_first;
    calculation_start_known = true;
    for (int row = cursor_row, col = c;;) {
        if (col < 0) {
            RowStart start = display_row_start(row);
            if (start == RowStart::continued && row > 0) {
                --row;
                col = cols - 1;
                continue;
            }
            // The text reaches the first column: it starts there when the
            // row begins a line, or when nothing stands at the end of the
            // row above to run on from.
            bool blank_above =
                row > 0 && is_white_space(static_cast<uint8_t>(display_read_cell(row - 1, cols - 1) & 0xFF));
            if (start == RowStart::continued || (start == RowStart::unknown && !blank_above))
                calculation_start_known = false;
            break;
        }
        uint8_t ch = static_cast<uint8_t>(display_read_cell(row, col) & 0xFF);
        if (is_white_space(ch) || ch >= 0x80)
            break;
        nearest_first += static_cast<char>(ch);
        --col;
    }
    calculation_length = static_cast<int>(nearest_first.size());
    // The buffer holds the 121 characters nearest the cursor; a longer
    // calculation is refused when it is evaluated.
    int count = std::min(calculation_length, static_cast<int>(EXPRESSION_MAX_LENGTH));
    for (int i = 0; i < count; ++i)
        expression_text[i] = nearest_first[static_cast<std::size_t>(count - 1 - i)];
    expression_text[count] = '\0';
}

void draw_result_box()
{
    int w = static_cast<int>(std::strlen(expression_text)) + 4;
    // The minimum width leaves 28 columns for text, enough for the 27 characters of the longer key
    // hint.
    if (w < 30)
        w = 30;
    box_left = 39 - w / 2;
    box_right = box_left + w;
    int nominal_left = box_left;
    // Fitting to the screen: moved left, then narrowed.
    int cols = text_screen.cols > 0 ? text_screen.cols : 80;
    // For 121 characters w is 125 and the edges are -23 and 102. On 80 columns the right edge
    // becomes 79 and the left -46, which is then raised to 0; the title moves from column 34 to
    // 57.
    if (box_right > cols - 1) {
        box_left -= box_right - (cols - 1);
        box_right = cols - 1;
    }
    if (box_left < 0)
        box_left = 0;
    // The title keeps its place on the frame when the box is moved.
    int title_col = title_column + box_left - nominal_left;
    // Must come before the fill, or await_key would restore the box instead of the user's screen.
    display_save_rect(screen_save_area, box_top, box_left, box_bottom, box_right);
    display_fill_rect(static_cast<uint16_t>(' ' | box_attribute << 8), box_top, box_left, box_bottom,
                      box_right);
    display_box(0, box_attribute, box_top, box_left, box_bottom, box_right);
    display_move(box_top, title_col);
    display_puts(" CORBISAL ");
}

int evaluate_and_show()
{
    box_text(7, expression_text);
    if (!calculation_start_known) {
        // Read from where it can be read, it could be another calculation.
        error_state = 1;
        send_report(1, "Error: cannot tell where the\ncalculation starts");
        return 0;
    }
    if (calculation_length > static_cast<int>(EXPRESSION_MAX_LENGTH)) {
        // Part of it would be a different calculation: refused, as on the command line.
        error_state = 1;
        send_report(1, "Error: the calculation is %d characters long;\nat most %zu fit", calculation_length,
                    EXPRESSION_MAX_LENGTH);
        return 0;
    }
    ExpressionParser parser;
    if (!parse(parser, expression_text)) {
        dispose(parser);
        return 0;
    }
    float value = to_single(evaluate(parser.root));
    if (error_state != 0) {
        dispose(parser);
        return 0;
    }
    char number[NUMBER_TEXT_SIZE];
    format_number(value, number);
    std::snprintf(result_text, sizeof result_text, "= %s", number);
    box_text(8, result_text);
    dispose(parser);
    return 1;
}

void show_report_lines(const char* format, std::va_list args)
{
    // Reports longer than the area are cut.
    char area[report_area_size];
    std::vsnprintf(area, sizeof area, format, args);
    int row = 8;
    // Each line takes one row from row 8 down and stops before the bottom frame. Empty lines use
    // no row: \"\\nA\\n\\nB\" fills rows 8 and 9.
    for (char* piece = area; *piece && row < box_bottom;) {
        char* end = std::strchr(piece, '\n');
        if (end)
            *end = '\0';
        if (*piece)
            box_text(row++, piece);
        if (!end)
            break;
        piece = end + 1;
    }
}

void await_key()
{
    if (read_last_code() == 0)
        box_text(10, "Press Enter to copy result");
    box_text(11, "Press Esc to clear this box");
    uint16_t key = bios_wait_key();
    if (key == key_esc) {
        display_restore_rect(screen_save_area, box_top, box_left, box_bottom, box_right);
    } else if (key == key_enter && read_last_code() == 0) {
        // Enter gets here only when no report was made; result_text could otherwise still hold an
        // earlier answer.
        type_into_keyboard(result_text);
        display_restore_rect(screen_save_area, box_top, box_left, box_bottom, box_right);
    } else {
        // Wipes just the two hints; the calculation and its answer stay on the screen.
        box_text(10, "                           ");
        box_text(11, "                           ");
    }
    display_flush();
}

// Puts the text in front of the keys already waiting in the BIOS ring buffer, by moving the head
// backwards. The head marks the next key to be read and the tail the next free place, with two
// bytes for each key.
void type_into_keyboard(const char* text)
{
    int h = bda_word(bda_keyboard_head);
    int t = bda_word(bda_keyboard_tail);
    int s = bda_word(bda_keyboard_start);
    int e = bda_word(bda_keyboard_end);
    int z = e - s;
    // The size is a divisor below, so an empty range has to stop here.
    if (z <= 0)
        return;
    // One place stays unused, since equal head and tail mean an empty buffer. With start 30, end
    // 62, head 30 and tail 34 this gives 27 / 2 = 13 free keys.
    int free_keys = ((z + h - t - 1) % z) / 2;
    int n = static_cast<int>(std::strlen(text));
    if (n > free_keys)
        n = free_keys;
    int typed = n;
    // Goes from the last character to the first, because each one lands before the previous: for
    // \"= 7\" the 7 goes in first and the head ends on the equals sign.
    for (int i = n - 1; i >= 0; --i) {
        h -= 2;
        // Wraps from the start to the last place, so in a range of 30 to 62 the step below 30
        // lands on 60.
        if (h < s)
            h = e - 2;
        bios_data_area[h] = static_cast<uint8_t>(text[i]);
        bios_data_area[h + 1] = 0;
        bda_set_word(bda_keyboard_head, static_cast<uint16_t>(h));
        // A head that meets the tail would make the full buffer look empty, so it moves one key
        // forward again and the loop ends.
        if (h == t) {
            h += 2;
            if (h >= e)
                h = s;
            bda_set_word(bda_keyboard_head, static_cast<uint16_t>(h));
            break;
        }
    }
    // A cut answer would be a wrong number: the rest follows as the
    // program reads what went in.
    keyboard_type_rest(text + typed, typed);
}
