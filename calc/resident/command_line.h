// The calculator's program entry: examples, removal, a calculation from the
// command line, or help and going resident.
#pragma once

#include <cstddef>
#include <string>

constexpr std::size_t EXPRESSION_TEXT_SIZE = 122;
constexpr std::size_t EXPRESSION_MAX_LENGTH = EXPRESSION_TEXT_SIZE - 1;

// The calculation: the joined command-line arguments, or in the pop-up the
// text read from the screen.
extern char expression_text[EXPRESSION_TEXT_SIZE];

// 2000 bytes taken at start-up and held, so that the pop-up finds memory
// even when the foreground program has taken the rest; released by the
// first pop-up.
constexpr std::size_t RESERVE_BLOCK_SIZE = 2000;
extern void* reserve_block;

// The arguments joined in order with nothing between them (as code page
// 437 when the locale is UTF-8).
std::string join_arguments(int argc, char** argv);

// Evaluates text and prints "= <number>\n" on standard output, ending the
// program through the first report; returns 0 after printing.
int evaluate_command_line(char* text);

// The whole program: returns its exit status (or ends through a report).
int corbisal_main(int argc, char** argv);
