// The calculator's --help and --version, answered before anything else.
#pragma once

#include <cstdio>

// Prints the help or the version to out when an argument is exactly
// "--help" or "--version" (the first of them wins) and returns true. Such
// an argument can never be part of a calculation (it is a syntax error
// wherever it stands), so no calculation loses its meaning. Returns false
// otherwise.
bool answer_info_option(int argc, const char* const* argv, std::FILE* out);
