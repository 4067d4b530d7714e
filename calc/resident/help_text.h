// The calculator's help text and its worked examples.
#pragma once

#include <string>

// The texts exactly as printed (code page 437; the examples' cursor block
// is the byte 0xDB). The help names the hot key that works in this terminal.
std::string help_text(const std::string& hot_key_name = "Shift-Ctrl-M");
std::string examples_text(const std::string& hot_key_name = "Shift-Ctrl-M");

// Clears the screen when standard output is a terminal, then prints the
// text to standard output (as UTF-8 where the locale is UTF-8). False when
// it could not be written.
bool show_help(const std::string& hot_key_name = "Shift-Ctrl-M");
bool show_examples(const std::string& hot_key_name = "Shift-Ctrl-M");
