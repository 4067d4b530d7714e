// The chart program's fatal-error exits: the banner and the message on
// standard output, one key waited for, status 1.
#pragma once

[[noreturn]] void fatal_error(const char* message);
// graphics_term, then fatal_error.
[[noreturn]] void graphics_fatal_error(const char* message);
