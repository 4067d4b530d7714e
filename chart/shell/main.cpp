// Entry point of the chart program:
// peltrane [-o FILE] [--kind=K] [--layout=L] [--3d | --no-3d] [--display=MODE]
// [--input=csv|tsv|data] [DATAFILE [SCRIPT]].
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/document/document.h"
#include "chart/render/series.h"
#include "chart/screen/fatal.h"
#include "chart/screen/keys.h"
#include "chart/screen/window.h"
#include "chart/shell/cli_info.h"
#include "chart/shell/command_line.h"
#include "chart/shell/command_loop.h"
#include "chart/shell/display.h"
#include "chart/shell/menu_windows.h"
#include "chart/shell/menus.h"
#include "chart/shell/saving.h"
#include "chart/shell/show_chart.h"
#include "platform/cli/visible_text.h"
#include "platform/files/replace_file.h"
#include "platform/graphics/graphics.h"

namespace {

char message[700];
CommandLine line;

[[noreturn]] void could_not_open(const char* name, int reason)
{
    std::snprintf(message, sizeof message, "Could not open file %s: %s", visible_text(name).c_str(),
                  std::strerror(reason));
    fatal_error(message);
}

// A file to read: "-" is standard input (for the data file); a folder is
// refused, as a file that cannot be opened is.
FILE* open_to_read(const char* name, bool dash_is_stdin)
{
    if (dash_is_stdin && std::strcmp(name, "-") == 0)
        return stdin;
    FILE* file = std::fopen(name, "r");
    if (!file)
        could_not_open(name, errno);
    struct stat st {};
    if (fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(file);
        could_not_open(name, EISDIR);
    }
    return file;
}

// The chart options, as the keys would apply them: the Data menu's layout,
// then V, S or L, then 3.
void apply_chart_options()
{
    if (line.layout >= 0) {
        doc.layout = line.layout;
        give_default_xy_pair();
        build_series();
        show_chart();
    }
    if (line.kind >= 0) {
        doc.chart_kind = line.kind;
        show_chart();
    }
    if (line.threed >= 0) {
        doc.threed = line.threed;
        show_chart();
    }
}

// -o naming the data file or the script (an easy slip for "open") would
// destroy it: refused before anything is drawn or written.
void refuse_output_over_input()
{
    if (line.output == nullptr || std::strcmp(line.output, "-") == 0)
        return;
    if (const char* refused = picture_save_refused(line.output)) {
        std::fprintf(stderr, "peltrane: -o %s: %s; the picture is not written over it\n",
                     visible_text(line.output).c_str(), refused);
        std::exit(1);
    }
}

// -o: the picture saved once the script has ended (by Q or by running out),
// without the menus, then the end of the run.
[[noreturn]] void finish_export()
{
    if (main_menu_window.is_open)
        close_window(main_menu_window);
    save_picture(line.output, true);
    graphics_term();
    std::exit(quit_status);
}

}  // namespace

int main(int argc, char** argv)
{
    if (answer_program_info(argc, argv, peltrane_info, stdout))
        return std::fflush(stdout) == 0 ? 0 : 1;
    report_oversized_writes();
    if (const char* refused = parse_command_line(argc, argv, line)) {
        std::fputs(refused, stderr);
        return 1;
    }
    if (line.display)
        setenv("FG_DISPLAY", line.display, 1);
    if (line.output) {
        graphics_headless(true);   // one command: no window, no keyboard
        keys_ran_out = finish_export;
    }

    if (line.script) {
        FILE* script = open_to_read(line.script, false);
        protect_script(fileno(script));
        start_script(script, line.script);
    }
    data_file_name = std::strcmp(line.data_file, "-") == 0 ? "" : line.data_file;
    FILE* data = open_to_read(line.data_file, true);
    const TableFormat format =
        line.input >= 0 ? static_cast<TableFormat>(line.input) : format_of_name(line.data_file);
    protect_data_file(fileno(data), format);
    refuse_output_over_input();

    start_display();
    load_chart(data, data == stdin ? "(standard input)" : line.data_file, format);
    if (data != stdin)
        std::fclose(data);
    apply_chart_options();

    open_window(main_menu_window);
    command_loop();

    if (line.output)
        finish_export();
    graphics_term();
    return quit_status;
}
