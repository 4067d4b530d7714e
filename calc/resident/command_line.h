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

// Evaluates text and prints "= <number>\n" on standard output. While
// reports end the program the first one ends it; otherwise returns the
// report's code. 0 after printing, 1 when the answer could not be written.
int evaluate_command_line(char* text);

// Standard input that is no terminal, with no calculation given: one
// calculation a line (blanks dropped, empty lines skipped), each answer
// printed and the first report of each line written on standard error; a
// line with a NUL byte is refused with its number. Each line's status is
// what the command line gives for the same text. Returns the status of the
// first line that failed, else 0 (1 when the answers could not be written).
int evaluate_standard_input(int fd);

// The whole program: returns its exit status (or ends through a report).
int corbisal_main(int argc, char** argv);
