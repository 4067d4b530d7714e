// The single-key command loop of the chart program.
#pragma once

// The main menu: one entry per command, its capital letter or digit the key.
extern const char main_menu_text[];

// Takes keys and runs their commands until Q.
void command_loop();
// X: rows and columns change places in the layout (in XY, each pair's x and
// y columns do). Touches nothing else.
void exchange_rows_and_columns();
