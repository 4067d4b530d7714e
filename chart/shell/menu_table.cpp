// The six command menus as data: their texts, keys and actions.
#include "chart/render/key.h"
#include "chart/render/series.h"
#include "chart/shell/menus.h"
#include "chart/shell/show_chart.h"
#include "chart/shell/title_editor.h"

// Ties the text each command menu shows to the keys and effects that run_menu acts on. Small
// builder functions fill the MenuChoice records, one array groups them for each menu, and menu()
// binds that array to a window, its exit keys and a closing action. The texts and the arrays are
// separate: run_menu looks only at the arrays, so a renumbered choice has to be changed in both
// places.
const char* const axes_menu_text =
    "1. Toggle X axis    2. Toggle Y axis\n3. Toggle X ticks   4. Toggle Y ticks\n"
    "5. Toggle X scale   6. Toggle Y scale\n7. Rescale X and Y\n\nENTER Finished";
const char* const titles_menu_text =
    "1. Toggle main X title     2. Toggle main Y title\n"
    "3. Toggle X titles         4. Toggle graph title\n"
    "5. Toggle floating titles  6. Edit titles\n\nENTER Finished";
const char* const regression_menu_text =
    "1. Toggle Y on X   2. Toggle X on Y\n3. Toggle mean\n\nENTER Finished";
const char* const data_menu_text =
    "1. Rows and columns\n2. Columns and rows\n3. Rows\n4. Columns\n5. XY columns";
const char* const key_menu_text =
    "1. Toggle key         2. Move key\n3. Change shading\n\nENTER Finished";
const char* const files_menu_text =
    "1. Save as MSP file\n2. Save as text file (e.g. GRAPH.ME)\n\nENTER Finished";

namespace {

constexpr char ENTER[] = "\r";
constexpr char ENTER_OR_ESCAPE[] = "\r\x1b";
// Leaves Enter and Escape without effect, so the menu stays until a choice with ends_menu is
// taken.
constexpr char NO_EXIT_KEY[] = "";

// Holds a pointer to member, not an address: the switch is looked up in doc when the key is
// pressed. The menu stays open, so several switches can be changed in one visit.
constexpr MenuChoice toggle(int key, int16_t ChartDocument::*field)
{
    return {key, field, LAYOUT_NOT_SET, nullptr, false, false};
}
// The layout is stored before then runs, and both come before the menu's closing action. For key 5
// the XY pairs are therefore entered before rebuild_and_redraw builds the series.
constexpr MenuChoice set_layout(int key, int16_t layout, void (*then)() = nullptr)
{
    return {key, nullptr, layout, then, false, true};
}
constexpr MenuChoice run_closed(int key, void (*dialog)())
{
    return {key, nullptr, LAYOUT_NOT_SET, dialog, false, false};
}
// For dialogs that draw on top of the menu or, like save_picture_file, close and reopen its window
// themselves; run_closed would close that window a second time.
constexpr MenuChoice run_over(int key, void (*dialog)())
{
    return {key, nullptr, LAYOUT_NOT_SET, dialog, true, false};
}

// The key is rebuilt after editing because it shows the column or row titles.
void edit_titles_and_key()
{
    edit_titles_menu();
    build_key();
}

// The series are rebuilt first, so the redraw follows the layout just chosen.
void rebuild_and_redraw()
{
    build_series();
    show_chart();
}

void rebuild_key_and_redraw()
{
    build_key();
    show_chart();
}

const MenuChoice axes_choices[] = {
    toggle('1', &ChartDocument::xaxis),  toggle('2', &ChartDocument::yaxis),
    toggle('3', &ChartDocument::xticks), toggle('4', &ChartDocument::yticks),
    toggle('5', &ChartDocument::xscale), toggle('6', &ChartDocument::yscale),
    run_closed('7', rescale_dialog),
};

const MenuChoice titles_choices[] = {
    toggle('1', &ChartDocument::mainxtitle), toggle('2', &ChartDocument::ytitle),
    toggle('3', &ChartDocument::xtitles),    toggle('4', &ChartDocument::maintitle),
    toggle('5', &ChartDocument::floattitles), run_closed('6', edit_titles_and_key),
};

const MenuChoice regression_choices[] = {
    toggle('1', &ChartDocument::yonx),
    toggle('2', &ChartDocument::xony),
    toggle('3', &ChartDocument::mean),
};

const MenuChoice data_choices[] = {
    set_layout('1', LAYOUT_GRC), set_layout('2', LAYOUT_GCR),
    set_layout('3', LAYOUT_GR),  set_layout('4', LAYOUT_GC),
    set_layout('5', LAYOUT_XY, enter_xy_pairs),
};

const MenuChoice key_choices[] = {
    toggle('1', &ChartDocument::key),
    run_over('2', ask_key_position),
    run_over('3', ask_shading),
};

// The picture save closes the menu itself, so that the menu is not saved.
const MenuChoice files_choices[] = {
    run_over('1', save_picture_file),
    run_over('2', save_text_file),
};

// N is deduced from the array, so an added choice is counted by itself. The Menu keeps only a
// pointer to the array, which must outlive it.
template <int N>
constexpr Menu menu(ScreenWindow& window, const MenuChoice (&choices)[N],
                    const char* exit_keys, void (*closing)())
{
    return {&window, choices, N, exit_keys, closing};
}

}  // namespace

const Menu axes_menu_table = menu(axes_window, axes_choices, ENTER, show_chart);
const Menu titles_menu_table = menu(titles_window, titles_choices, ENTER, show_chart);
const Menu regression_menu_table =
    menu(regression_window, regression_choices, ENTER, show_chart);
const Menu data_menu_table = menu(data_window, data_choices, NO_EXIT_KEY, rebuild_and_redraw);
const Menu key_menu_table = menu(key_menu_window, key_choices, ENTER, rebuild_key_and_redraw);
const Menu files_menu_table = menu(files_window, files_choices, ENTER_OR_ESCAPE, show_chart);
