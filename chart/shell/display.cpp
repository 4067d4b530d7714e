// Display start-up: graphics on, the plot geometry, the menu windows and the
// Ctrl-Break handler.
#include "chart/shell/display.h"

#include <cstdlib>

#include "chart/screen/fatal.h"
#include "chart/screen/geometry.h"
#include "chart/screen/window.h"
#include "chart/shell/command_loop.h"
#include "chart/shell/menu_windows.h"
#include "chart/shell/menus.h"
#include "chart/shell/title_editor.h"
#include "platform/monitor/break.h"
#include "platform/monitor/monitors.h"

namespace {

// Brings the display up in a fixed order, each step using what the earlier ones set. The monitor
// is chosen before graphics start, the open mode gives the pixel aspect, the aspect shapes the
// plot box, and the clip box grows from that. A bad monitor or display name ends the program.
const char display_failed[] =
    "Unrecognised display type - need to set FG_DISPLAY\n"
    "Enter e.g. FG_DISPLAY=HERC peltrane ... or export FG_DISPLAY=HERC before running peltrane\n"
    "(see the manual page, man peltrane, for details)\n";

struct MenuWindow {
    ScreenWindow* window;
    int col, row, width, height;
    const char* const* text;
};

// main_menu_text is an array, so this pointer gives the table an address of the type its text
// field takes.
const char* const main_menu = main_menu_text;

// Set up in this order.
const MenuWindow menu_windows[] = {
    {&main_menu_window, 10, 0, 60, 6, &main_menu},
    {&data_window, 29, 10, 23, 6, &data_menu_text},
    {&titles_window, 15, 8, 51, 6, &titles_menu_text},
    {&key_menu_window, 22, 7, 38, 5, &key_menu_text},
    {&edit_titles_window, 17, 8, 46, 7, &edit_titles_menu_text},
    {&axes_window, 19, 7, 42, 7, &axes_menu_text},
    {&regression_window, 21, 8, 40, 5, &regression_menu_text},
    {&files_window, 18, 10, 44, 5, &files_menu_text},
};

// Ctrl-Break: text mode back, then the interrupt takes its usual course.
void break_handler()
{
    graphics_term();
    break_chain();
}

}  // namespace

void start_display()
{
    if (!monitor_choose(std::getenv("PELTRANE_MONITOR")))
        fatal_error("PELTRANE_MONITOR must be window, terminal, kitty, sixel, cells, text or offscreen");
    if (!graphics_init())
        fatal_error(display_failed);

    // Aspect is pixel height over width, so a value above 1 means tall pixels. This one mode takes
    // a fixed figure instead of its own proportions.
    if (display_type == DISPLAY_CGAHIRES)
        aspect = 2.4f;
    else
        aspect = static_cast<float>(display_mode->pixel_height / display_mode->pixel_width);

    install_break_handler(break_handler);

    plot_box = compute_plot_box(display_box, aspect);
    // One character cell is added on every side: with 8 by 16 cells, {54, 60, 586, 379} becomes
    // {46, 44, 594, 395}.
    clip_box = grow_by_cell(plot_box, char_box);

    set_up_menu_windows();
}

void set_up_menu_windows()
{
    // Places and sizes are in character cells: column 10 and width 60 span pixels 80 to 560 when
    // cells are 8 wide.
    for (const MenuWindow& m : menu_windows)
        set_window_geometry(*m.window, m.col, m.row, m.width, m.height, *m.text);
}
