// The key source of the chart program: the keystroke script while it lasts,
// then the keyboard.
#pragma once

#include <cstdio>
#include <string>

extern int script_active;          // 1 while keys come from the script
extern FILE* script_file;

constexpr int SCRIPT_LINE_CHARS = 120;   // the longest line read at once, with its '\n'
constexpr int SCRIPT_PATH_CHARS = 256;   // a file name's line: 255 bytes and its '\n'
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_BACKSPACE = 8;

// One key: from the script while it lasts, else from the keyboard. With no
// keyboard at all the program ends as after Quit.
int get_key();

// Makes file the keystroke script, from its first line on; name is what
// its errors call it. A NUL byte in it (no text) ends the program with an
// error naming the file and the line.
void start_script(FILE* file, const char* name = "keystroke script");

// The script's notation, for keys and answers alike: a line end or "_" is
// Enter, "^" is Escape, any other character is the key itself.
int script_notation_key(char c);

// The next key of the script; KEY_NONE (-1) once the script has ended.
int script_key();

// A prompt's answer from the script: one whole line. The rest of the line
// that held the key opening the prompt is dropped first.
struct ScriptAnswer {
    enum Kind { ENDED, CANCEL, DEFAULT, TEXT } kind = ENDED;
    std::string text;   // TEXT: the line without its line end
    int line = 0;       // the script line it came from, from 1
};
// Reads it (at most limit characters with its line end; the rest of a longer
// line is the script's next line). A line beginning with Escape in the
// notation cancels, one beginning with Enter (or nothing) takes the default;
// ENDED when the script has ended and the keyboard must answer.
ScriptAnswer script_answer(int limit);

// Closes the script; keys come from the keyboard from now on.
void end_script();

// The status the program ends with after Quit, and when the script's keys
// run out with no keyboard: 0, or 2 once a save has failed. (With neither a
// script nor a keyboard the program ends with status 1.)
extern int quit_status;
// What happens when keys run out with no keyboard (null: the program says so
// on standard error and ends with quit_status).
extern void (*keys_ran_out)();
