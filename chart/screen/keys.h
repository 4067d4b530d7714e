// The key source of the chart program: the keystroke script while it lasts,
// then the keyboard.
#pragma once

#include <cstdio>

extern int script_active;          // 1 while keys come from the script
extern FILE* script_file;
extern char script_line[258];      // the line being read: 120 characters for keys, 256 for a file name
extern int script_pos;

constexpr int SCRIPT_LINE_CHARS = 120;   // the longest line read at once, with its '\n'
constexpr int SCRIPT_PATH_CHARS = 256;   // a file name's line: 255 bytes and its '\n'
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_BACKSPACE = 8;

// One key: from the script while it lasts, else from the keyboard. With no
// keyboard at all the program ends as after Quit.
int get_key();

// Makes file the keystroke script, from its first line on.
void start_script(FILE* file);
// The next key of the script; KEY_NONE (-1) once the script has ended.
int script_key();
// Reads the next line of the script into script_line (at most limit
// characters with its '\n'; the rest of a longer line is read as the next
// one; a CR before the '\n' is dropped). 0 when nothing can be read.
int read_script_line(int limit = SCRIPT_LINE_CHARS);
// The line of the script file on which script_line began, from 1.
int script_line_number();
// Skips what is left of a physical line of which only a part was read.
void skip_rest_of_script_line();
// Closes the script; keys come from the keyboard from now on.
void end_script();

// The status the program ends with after Quit, and when the script's keys
// run out with no keyboard: 0, or 2 once a save has failed. (With neither a
// script nor a keyboard the program ends with status 1.)
extern int quit_status;
// What happens when keys run out with no keyboard (null: the program says so
// on standard error and ends with quit_status).
extern void (*keys_ran_out)();
