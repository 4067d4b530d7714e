// The pop-up: reads the calculation before the cursor, shows it and its
// result in a framed box, and on Enter types the result into the keyboard
// buffer for the foreground program.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

extern int cursor_row, cursor_col;
extern uint8_t box_attribute;
extern int box_left, box_right;
constexpr int box_top = 5;
constexpr int box_bottom = box_top + 7;
constexpr std::size_t SCREEN_SAVE_CELLS = 2000; // 4000 bytes: a whole 80 x 25 screen
extern uint16_t screen_save_area[SCREEN_SAVE_CELLS];
constexpr std::size_t RESULT_TEXT_SIZE = 82;
extern char result_text[RESULT_TEXT_SIZE];
// Characters of the calculation before the cursor; above 121 it is refused.
extern int calculation_length;
// False when the calculation runs back to the start of a row that may
// continue text above it (scrolled away, or cut by a change of the screen's
// size): it is then refused rather than read in part.
extern bool calculation_start_known;

void pop_up();
// The calculation before the cursor: back to the last blank, across rows
// into which the terminal wrapped it, or to the start of a line.
void read_calculation();
// The box is W + 1 columns, W = length + 4 but at least 30, from column
// 39 - W / 2. A box wider than the screen is narrowed to it, one that would
// leave the screen on the right is moved left; the texts are then cut at
// the right frame.
void draw_result_box();
// 1 when a result was shown, else 0.
int evaluate_and_show();
// The ErrorReport display while resident: each line of the report in the box.
void show_report_lines(const char* format, std::va_list args);
void await_key();
// Types what fits into the keyboard buffer at its head; the rest follows
// as the foreground program reads.
void type_into_keyboard(const char* text);
