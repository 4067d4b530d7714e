// Loading and redrawing the chart as the shell does it: the reader's error
// ends the program, and the main menu stays over a redrawn chart.
#include "chart/shell/show_chart.h"

#include <cstdio>
#include <string>

#include "chart/document/document.h"
#include "chart/document/reader.h"
#include "chart/render/redraw.h"
#include "chart/render/settle.h"
#include "chart/screen/fatal.h"
#include "chart/screen/window.h"
#include "chart/shell/menu_windows.h"
#include "platform/cli/visible_text.h"

namespace {

std::string where(const char* name, const TableNote& note)
{
    return visible_text(std::string(name) + ":" + std::to_string(note.line) + ":" +
                        std::to_string(note.field) + ": " + note.message);
}

// A table gives no ranges: they are all worked out from the data.
void load_table(FILE* file, const char* name, TableFormat format)
{
    TableReading reading = parse_table_file(file, format);
    for (const TableNote& warning : reading.warnings)
        std::fprintf(stderr, "peltrane: %s\n", where(name, warning).c_str());
    if (!reading.read)
        graphics_fatal_error(where(name, reading.error).c_str());
    const float m = MISSING_VALUE;
    settle_chart(GivenValues{m, m, m, m, m, m});
    defer_screen(redraw_chart, &main_menu_window);
}

}  // namespace

void load_chart(FILE* file, const char* name, TableFormat format)
{
    if (format != FORMAT_DATA_FILE) {
        load_table(file, name, format);
        return;
    }
    GivenValues given;
    int line = 0;
    if (const char* message = parse_data_file(file, given, &line)) {
        std::string where = visible_text(name) + ":" + std::to_string(line) + ": " + message;
        graphics_fatal_error(where.c_str());
    }
    settle_chart(given);
    defer_screen(redraw_chart, &main_menu_window);
}

void show_chart()
{
    const bool menu_open = main_menu_window.is_open != 0;
    if (menu_open) close_window(main_menu_window);
    defer_screen(redraw_chart, &main_menu_window);
    if (menu_open) open_window(main_menu_window);
}
