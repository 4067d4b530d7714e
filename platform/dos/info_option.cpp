// Scanning a command line for --help and --version.
#include "platform/dos/info_option.h"

#include <cstring>

#include "suite_version.h"

// Compares each argument after the program name exactly, stopping at the first match; the version
// answer is a single line. With no arguments it prints nothing and returns false.
bool answer_program_info(int argc, const char* const* argv, const ProgramInfo& info,
                         std::FILE* out)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(info.usage, out);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fprintf(out, "%s %s\n", info.name, SUITE_VERSION);
            return true;
        }
    }
    return false;
}
