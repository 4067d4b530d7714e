// Placeholders for the shell until it is built; removed with it.
#include <cstdio>
#include <cstdlib>

#include "chart/shell/keys.h"
#include "chart/shell/window.h"

int script_active;
FILE* script_file;
char script_line[122];
int script_pos;

ScreenWindow main_menu_window, data_window, titles_window, key_menu_window,
    edit_titles_window, axes_window, regression_window, files_window;

// Returns at once with the same key, so a loop that waits for any other key would not end.
int get_key() { return 'Q'; }
void beep() {}
// Prints to standard output and exits with status 1, so callers never get control back.
void fatal_error(const char* message) { std::printf("Fatal error in PELTRANE\n\n%s\n", message); std::exit(1); }
void graphics_fatal_error(const char* message) { fatal_error(message); }
// Also marks the window closed; open_window and close_window below leave is_open as it is.
void set_window_geometry(ScreenWindow& w, int col, int row, int width, int height, const char* text)
{
    w.col = static_cast<short>(col); w.row = static_cast<short>(row);
    w.width = static_cast<short>(width); w.height = static_cast<short>(height);
    w.text = text; w.save_under = 1; w.is_open = 0;
}
void open_window(ScreenWindow&) {}
void close_window(ScreenWindow&) {}
// 0 means cancelled, so callers keep their old values.
int prompt_input(const char*, char*, int) { return 0; }
int bad_value_message() { return 0; }
