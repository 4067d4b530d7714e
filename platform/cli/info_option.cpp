// Scanning a command line for --help and --version.
#include "platform/cli/info_option.h"

#include <cstring>

#include "suite_version.h"

// Goes through the arguments in order and answers the first exact match, the version line being
// followed by the licence text. The header's extern declaration gives this const array the
// external linkage other files need.
const char licence_text[] =
    "Copyright (C) 2026 The PELTRANE suite developers.\n"
    "License Expat (MIT): <https://opensource.org/license/mit>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

bool answer_program_info(int argc, const char* const* argv, const ProgramInfo& info,
                         std::FILE* out)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(info.usage, out);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            // licence_text ends with its own newline, so the format adds none.
            std::fprintf(out, "%s %s\n%s", info.name, SUITE_VERSION, licence_text);
            return true;
        }
    }
    return false;
}
