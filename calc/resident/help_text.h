// The calculator's help text and its worked examples.
#pragma once

#include <string>

// The texts exactly as printed (code page 437; the examples' cursor block
// is the byte 0xDB), naming the hot keys as given. The help's paragraph is
// wrapped at 72 columns; notes (paragraphs split by newlines) follow at its
// end, each wrapped and followed by an empty line.
std::string help_text(const std::string& hot_keys, const std::string& notes = "");
std::string examples_text(const std::string& hot_keys);

// Clears the screen when standard output is a terminal, then prints the
// text to standard output (as UTF-8 where the locale is UTF-8). False when
// it could not be written.
bool show_help(const std::string& hot_keys, const std::string& notes = "");
bool show_examples(const std::string& hot_keys);
