// Entry point of the MSP printing utility: command line, then printing.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/cli/visible_text.h"
#include "platform/dos/printer_device.h"

#include "platform/files/replace_file.h"
#include "printer/cli_info.h"
#include "printer/options.h"
#include "printer/print_msp.h"

namespace {

bool is_dash(const char* name) { return std::strcmp(name, "-") == 0; }

// True when the output (a file, not standard output or the printer) is the
// input itself, by whatever name or link: writing it would destroy the input.
bool output_is_input(const char* input, const char* output)
{
    // A null output, "-" and a printer device have no file to compare, so they pass. Only the
    // output is screened: an input of "-" still goes on to input_file_id.
    if (output == nullptr || is_dash(output) || is_printer_device(output)) return false;
    return same_file(input_file_id(input), file_id_of_name(output));
}

}  // namespace

int main(int argc, char** argv)
{
    // The flush brings out a failed write to standard output, such as on a full disk, which then
    // gives status 1 rather than 0.
    if (answer_program_info(argc, argv, tasselin_info, stdout))
        return std::fflush(stdout) == 0 ? 0 : 1;
    report_oversized_writes();
    CommandLine line = parse_command_line(argc, argv);
    // Unknown options only warn. They are listed before the error check, so they show even when
    // the command line is then refused.
    for (const std::string& option : line.ignored)
        std::fprintf(stderr, "tasselin: ignoring unknown option %s\n", visible_text(option).c_str());
    if (!line.error.empty()) {
        std::fprintf(stderr, "tasselin: %s\n", visible_lines(line.error).c_str());
        std::fputs(USAGE_TEXT, stderr);
        return 1;
    }
    if (line.msp_name == nullptr) {
        std::fputs(USAGE_TEXT, stderr);
        return 1;
    }
    std::string message;
    // Follows the same choice as the branch below, so the name compared is the name written: with
    // --preview=a.png it is a.png, and output_name plays no part.
    const char* output = line.preview_name ? line.preview_name : line.output_name;
    if (output_is_input(line.msp_name, output)) {
        const char* input = line.from_printer_file ? "printer file" : "MSP file";
        message = std::string("Could not open ") + output + ": it is the " + input + " itself\n";
        std::fputs(visible_lines(error_banner(message)).c_str(), stderr);
        return 1;
    }
    int status;
    // Only running out of memory is turned into a status here; "Out of memory" replaces whatever
    // message the call had set.
    try {
        if (line.preview_name)
            status = preview_msp(line.msp_name, line.preview_name, line.settings, line.from_printer_file, message);
        else
            status = print_msp(line.msp_name, line.output_name, line.settings, message);
    } catch (const std::bad_alloc&) {
        message = "Out of memory";
        status = PRINT_OUT_OF_MEMORY;
    }
    if (status != PRINT_OK) std::fputs(visible_lines(error_banner(message)).c_str(), stderr);
    return status;
}
