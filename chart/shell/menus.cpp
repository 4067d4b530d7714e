// Running a command menu from its table: keys in, choices done, menu closed.
#include "chart/shell/menus.h"

#include <cstring>

#include "chart/screen/keys.h"

// Runs any menu from its Menu record: run_menu reads keys, is_exit_key and find_choice interpret
// them, and do_choice applies the effect to the shared doc.
const char* data_file_name = "GRAPH.ME";

namespace {

const MenuChoice* find_choice(const Menu& menu, int key)
{
    for (int i = 0; i < menu.nchoices; ++i) {
        if (menu.choices[i].key == key) return &menu.choices[i];
    }
    return nullptr;
}

bool is_exit_key(const Menu& menu, int key)
{
    // strchr also finds the terminating NUL, so without the zero test a key of 0 would leave every
    // menu, even one with no exit keys.
    return key != 0 && std::strchr(menu.exit_keys, key) != nullptr;
}

// Does one choice; true when it ends the menu.
bool do_choice(const Menu& menu, const MenuChoice& choice)
{
    // Any nonzero value counts as on: 5 becomes 0, and 0 becomes 1.
    if (choice.toggle) doc.*choice.toggle = toggled(doc.*choice.toggle);
    if (choice.layout != LAYOUT_NOT_SET) doc.layout = choice.layout;
    if (choice.dialog) {
        if (choice.dialog_over_menu) {
            choice.dialog();
        } else {
            close_window(*menu.window);
            choice.dialog();
            open_window(*menu.window);
        }
    }
    return choice.ends_menu;
}

}  // namespace

void run_menu(const Menu& menu)
{
    open_window(*menu.window);
    for (;;) {
        int key = get_key();
        if (is_exit_key(menu, key)) break;
        const MenuChoice* choice = find_choice(menu, key);
        // A key that matches no choice is ignored and the next one is read.
        if (choice && do_choice(menu, *choice)) break;
    }
    close_window(*menu.window);
    // Runs after the window has closed, so a redraw happens without the menu on screen.
    menu.closing();
}

void axes_menu() { run_menu(axes_menu_table); }
void titles_menu() { run_menu(titles_menu_table); }
void regression_menu() { run_menu(regression_menu_table); }
void data_menu() { run_menu(data_menu_table); }
void key_menu() { run_menu(key_menu_table); }
void files_menu() { run_menu(files_menu_table); }
