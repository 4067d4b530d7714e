// --help and --version, answered before anything else on a command line.
#pragma once

#include <cstdio>

struct ProgramInfo {
    const char* name;    // as in the version line: "NAME VERSION"
    const char* usage;   // the whole --help text
};

// The lines under the version line of --version: copyright, licence and
// warranty, the same for every program of the suite.
extern const char licence_text[];

// Prints the help or the version of the program to out when an argument is
// exactly "--help" or "--version" (the first of them wins) and returns true;
// the caller then does nothing else. Returns false otherwise.
bool answer_program_info(int argc, const char* const* argv, const ProgramInfo& info,
                         std::FILE* out);
