// Entry point of the MSP printing utility: command line, then printing.
#include <cstdio>
#include <new>
#include <string>

#include "printer/cli_info.h"
#include "printer/options.h"
#include "printer/print_msp.h"

int main(int argc, char** argv)
{
    if (answer_program_info(argc, argv, tasselin_info, stdout))
        return std::fflush(stdout) == 0 ? 0 : 1;
    CommandLine line = parse_command_line(argc, argv);
    if (line.msp_name == nullptr) {
        std::fputs(USAGE_TEXT, stderr);
        return 1;
    }
    std::string message;
    int status;
    try {
        status = print_msp(line.msp_name, line.output_name, line.settings, message);
    } catch (const std::bad_alloc&) {
        message = "Out of memory";
        status = PRINT_OUT_OF_MEMORY;
    }
    if (status != PRINT_OK) {
        std::fputs(error_banner(message).c_str(), stdout);
        std::fflush(stdout);
    }
    return status;
}
