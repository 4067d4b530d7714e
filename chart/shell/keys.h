// The key source of the chart program (keyboard or keystroke script), the
// beep, and the fatal-error exits.
#pragma once

#include <cstdio>

extern int script_active;          // 1 while keys come from the script
extern FILE* script_file;
extern char script_line[122];      // the line being read key by key
extern int script_pos;

// One key: from the script while it lasts, else from the keyboard. With no
// keyboard at all the program ends as after Quit.
int get_key();
void beep();
[[noreturn]] void fatal_error(const char* message);
// graphics_term, then fatal_error.
[[noreturn]] void graphics_fatal_error(const char* message);
