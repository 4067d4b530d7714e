// The chart program's fatal-error exits: "Fatal error in PELTRANE", an empty
// line and the message on standard error, then status 1. Only in a window
// (where the message would otherwise vanish with it) does the program wait,
// for one key, with the message on the screen saying so.
#pragma once

[[noreturn]] void fatal_error(const char* message);
// The message in the window and a key when there is one, graphics_term,
// then fatal_error.
[[noreturn]] void graphics_fatal_error(const char* message);
