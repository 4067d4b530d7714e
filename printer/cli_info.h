// The printing utility's --help and --version, answered before anything else.
#pragma once

#include <cstdio>

// Prints the help or the version to out when an argument is exactly
// "--help" or "--version" (the first of them wins) and returns true;
// nothing is then read or printed. Returns false otherwise.
bool answer_info_option(int argc, const char* const* argv, std::FILE* out);
