// The chart program's --help and --version, answered before anything else.
#pragma once

#include <cstdio>

// Prints the help or the version to out when an argument is exactly
// "--help" or "--version" (the first of them wins) and returns true; no
// data file or script is then opened. Returns false otherwise.
bool answer_info_option(int argc, const char* const* argv, std::FILE* out);
