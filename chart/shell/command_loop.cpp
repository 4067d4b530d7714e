// The command loop: one key, one command, until Quit.
#include "chart/shell/command_loop.h"

#include "chart/document/document.h"
#include "chart/render/series.h"
#include "chart/screen/keys.h"
#include "chart/screen/window.h"
#include "chart/shell/menu_windows.h"
#include "chart/shell/menus.h"
#include "chart/shell/show_chart.h"

// Runs the program's interactive part: each key is folded to upper case and looked up in a table
// that gives the function to run and says whether the main menu must be out of the way meanwhile.
// The chart commands change the shared doc and then redraw from it. Q has no table entry, since
// the loop itself handles it by returning to the caller. The display and the menu windows must be
// set up before the loop starts.
const char main_menu_text[] =
    "Vertical bar chart   Scatter chart    Line graph     3d\n"
    "Axes                 Titles           Regression + mean    \n"
    "eXchange             Data             Key\n"
    "hide Menu            Files\n"
    "Quit";

namespace {

void bar_chart() { doc.chart_kind = KIND_BAR; show_chart(); }
void scatter_chart() { doc.chart_kind = KIND_SCATTER; show_chart(); }
void line_graph() { doc.chart_kind = KIND_LINE; show_chart(); }
void toggle_threed() { doc.threed = toggled(doc.threed); show_chart(); }

void exchange()
{
    exchange_rows_and_columns();
    // Rebuilt between the swap and the redraw, so that the chart is drawn from series made for the
    // new arrangement.
    build_series();
    show_chart();
}

void toggle_main_menu()
{
    if (main_menu_window.is_open)
        close_window(main_menu_window);
    else
        open_window(main_menu_window);
}

struct Command {
    char key;
    void (*run)();
    bool is_menu;   // run with the main menu window closed
};

const Command commands[] = {
    {'V', bar_chart, false},
    {'S', scatter_chart, false},
    {'L', line_graph, false},
    {'3', toggle_threed, false},
    {'A', axes_menu, true},
    {'T', titles_menu, true},
    {'R', regression_menu, true},
    {'D', data_menu, true},
    {'K', key_menu, true},
    {'F', files_menu, true},
    {'X', exchange, false},
    {'M', toggle_main_menu, false},
};

const Command* find_command(int key)
{
    for (const Command& c : commands)
        if (c.key == key)
            return &c;
    return nullptr;
}

}  // namespace

const char* command_keys()
{
    // Two places more than the table has entries, for Q and the closing zero: 12 commands give 14
    // characters.
    static char keys[sizeof commands / sizeof commands[0] + 2] = {};
    if (keys[0] == '\0') {
        size_t n = 0;
        for (const Command& c : commands)
            keys[n++] = c.key;
        keys[n] = 'Q';
    }
    return keys;
}

void command_loop()
{
    for (;;) {
        // Noted before the command runs, so a menu the user has hidden stays hidden afterwards. M
        // is not marked is_menu, so its own change is not undone here.
        bool menu_was_open = main_menu_window.is_open != 0;
        int key = get_key();
        if (key >= 'a' && key <= 'z')
            key -= 'a' - 'A';
        if (key == 'Q')
            return;
        const Command* command = find_command(key);
        if (!command)
            continue;
        if (command->is_menu && menu_was_open)
            close_window(main_menu_window);
        command->run();
        if (command->is_menu && menu_was_open)
            open_window(main_menu_window);
    }
}
