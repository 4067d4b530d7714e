// Entry point of the chart program: peltrane [DATAFILE [SCRIPT]].
#include <cstdio>

#include "chart/screen/fatal.h"
#include "chart/screen/keys.h"
#include "chart/screen/window.h"
#include "chart/shell/cli_info.h"
#include "chart/shell/command_loop.h"
#include "chart/shell/display.h"
#include "chart/shell/menu_windows.h"
#include "chart/shell/menus.h"
#include "chart/shell/show_chart.h"

namespace {

char message[500];

[[noreturn]] void could_not_open(const char* name)
{
    std::snprintf(message, sizeof message, "Could not open file %s", name);
    fatal_error(message);
}

}  // namespace

int main(int argc, char** argv)
{
    if (answer_info_option(argc, argv, stdout))
        return std::fflush(stdout) == 0 ? 0 : 1;

    if (argc == 3) {
        FILE* script = std::fopen(argv[2], "r");
        if (!script)
            could_not_open(argv[2]);
        start_script(script);
    }

    data_file_name = argc >= 2 ? argv[1] : "GRAPH.ME";
    FILE* data = std::fopen(data_file_name, "r");
    if (!data)
        could_not_open(data_file_name);

    start_display();
    load_chart(data);
    std::fclose(data);

    open_window(main_menu_window);
    command_loop();

    graphics_term();
    return 0;
}
