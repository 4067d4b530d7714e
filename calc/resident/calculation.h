// One calculation taken into the buffer and evaluated, its answer as text
// or the code of its first report.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

#include "calc/expr/number_text.h"

// Copies text into expression_text; a text of more than 121 characters
// (length, as counted for the message) is refused on standard error.
bool take_calculation(const std::string& text, std::size_t length);
bool take_calculation(const std::string& text);

// An answer as printed: "= <number>\n".
struct Answer {
    char text[NUMBER_TEXT_SIZE + 3];
    std::size_t length = 0;
};

// Evaluates text; on success sets answer and returns 0, else returns the
// code of the calculation's first report: the one that would have ended the
// program had it come from the command line.
int calculate(char* text, Answer& answer);

// The report display while reports do not end the program: the first
// report of each calculation on standard error, those after it left out.
void report_first_only(const char* format, std::va_list args);

// Flushes standard output; true, with a message, when the answers could
// not be written.
bool answers_failed();
