// Entry point of the MSP printing utility: command line, then printing.
#include <cstdio>
#include <new>
#include <string>

#include "platform/files/replace_file.h"
#include "printer/cli_info.h"
#include "printer/options.h"
#include "printer/print_msp.h"

int main(int argc, char** argv)
{
    if (answer_program_info(argc, argv, tasselin_info, stdout))
        return std::fflush(stdout) == 0 ? 0 : 1;
    report_oversized_writes();
    CommandLine line = parse_command_line(argc, argv);
    for (const std::string& option : line.ignored)
        std::fprintf(stderr, "tasselin: ignoring unknown option %s\n", option.c_str());
    if (!line.error.empty()) {
        std::fprintf(stderr, "tasselin: %s\n", line.error.c_str());
        std::fputs(USAGE_TEXT, stderr);
        return 1;
    }
    if (line.msp_name == nullptr) {
        std::fputs(USAGE_TEXT, stderr);
        return 1;
    }
    std::string message;
    int status;
    try {
        if (line.preview_name)
            status = preview_msp(line.msp_name, line.preview_name, line.settings, line.from_printer_file, message);
        else
            status = print_msp(line.msp_name, line.output_name, line.settings, message);
    } catch (const std::bad_alloc&) {
        message = "Out of memory";
        status = PRINT_OUT_OF_MEMORY;
    }
    if (status != PRINT_OK) std::fputs(error_banner(message).c_str(), stderr);
    return status;
}
