// The command menus and their dialogs, each run with the main menu closed.
#pragma once

void axes_menu();
void titles_menu();
void regression_menu();
void data_menu();
void key_menu();
void files_menu();
void rescale_dialog();
void enter_xy_pairs();

// The data file name read at start-up: the Files menu's default for saving.
extern const char* data_file_name;
