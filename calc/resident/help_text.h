// The calculator's help text and its worked examples.
#pragma once

#include <string>

// The texts exactly as printed (code page 437; the examples' cursor block
// is the byte 0xDB).
std::string help_text();
std::string examples_text();

// Clears the screen when standard output is a terminal, then prints the
// text to standard output (as UTF-8 where the locale is UTF-8).
void show_help();
void show_examples();
