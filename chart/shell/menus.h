// The command menus and their dialogs, each run with the main menu closed.
#pragma once

#include <cstdint>

#include "chart/document/document.h"
#include "chart/screen/window.h"
#include "chart/shell/menu_windows.h"
#include "chart/shell/prompt.h"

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

// The menu windows' texts, for setting up their windows at start-up.
extern const char* const axes_menu_text;
extern const char* const titles_menu_text;
extern const char* const regression_menu_text;
extern const char* const data_menu_text;
extern const char* const key_menu_text;
extern const char* const files_menu_text;

// One numbered choice of a menu: what its key changes or runs. A choice does,
// in this order, whichever of these it has: toggles a switch, sets the layout,
// runs a dialog (over the menu, or with the menu's window closed meanwhile),
// ends the menu.
struct MenuChoice {
    int key;
    int16_t ChartDocument::*toggle;   // null: no switch
    int16_t layout;                   // LAYOUT_NOT_SET: layout unchanged
    void (*dialog)();                 // null: none
    bool dialog_over_menu;            // false: close the window, run, reopen
    bool ends_menu;
};

// A menu: its window, its choices, the keys that leave it and what it does
// once its window has closed.
struct Menu {
    ScreenWindow* window;
    const MenuChoice* choices;
    int nchoices;
    const char* exit_keys;            // may be empty: only a choice ends it
    void (*closing)();
};

extern const Menu axes_menu_table, titles_menu_table, regression_menu_table,
    data_menu_table, key_menu_table, files_menu_table;

// Opens the menu's window, takes keys until an exit key or an ending choice,
// closes the window and runs the closing action.
void run_menu(const Menu& menu);

// The Key menu's prompts: each asks until the answer is in range.
void ask_key_position();
void ask_shading();
// The Files menu's saves, each asking for the name first.
void save_picture_file();
void save_text_file();
