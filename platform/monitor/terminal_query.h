// Asking a terminal what it can show: the kitty graphics query, sixel
// geometry (XTSMGRAPHICS), cell and window sizes in pixels, and the device
// attributes last, which every terminal answers. Parsing is pure, for tests.
#pragma once

#include <string>

#include "platform/monitor/terminal_picture.h"

struct TerminalAnswers {
    bool finished = false;    // the device attributes came: nothing more will
    bool kitty = false;       // the kitty query was answered OK
    bool sixel = false;       // device attribute 4
    int cell_width = 0, cell_height = 0;
    int text_width = 0, text_height = 0;  // the text area in pixels
    int sixel_width = 0, sixel_height = 0;  // the largest sixel picture
};

// The questions, in one write.
extern const char terminal_questions[];

// Reads the answers in bytes (all read so far); bytes that are no answer
// are keys typed meanwhile, returned in typed.
TerminalAnswers parse_terminal_answers(const std::string& bytes, std::string& typed);

// The best way the answers allow; a terminal that did not answer is judged
// by its name (TERM, TERM_PROGRAM and the like in envp).
TerminalGraphics choose_terminal_graphics(const TerminalAnswers& answers, char** envp);

// The answers the terminal's names give without asking (TERM and the like
// in envp; has_pixel_size: the terminal tells its size in pixels, so that
// a picture can be placed without asking): true where they leave no doubt,
// and always where the terminal is dumb or unknown, which is never asked.
bool answers_from_names(char** envp, bool has_pixel_size, TerminalAnswers& answers);

// What the terminal on standard input and output can show: from its names
// where they leave no doubt, else asked (the keyboard raw, no signals from
// the answers' bytes) until the device attributes come back, at most
// terminal_answer_ms. Keys typed meanwhile are kept for the keyboard.
TerminalAnswers ask_terminal_answers(char** envp);
