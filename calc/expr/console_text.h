// Text leaving the calculator for a terminal or a pipe: code page 437 bytes
// shown as UTF-8 where the locale is UTF-8 (the conversions themselves are
// platform/dos/cp437_text.h), and the wait for one key after a report.
#pragma once

#include <cstdio>
#include <string>

#include "platform/dos/cp437_text.h"

// Writes code page 437 text to out, converted when the locale is UTF-8.
void write_console_text(std::FILE* out, const char* text);

// A report as a terminal or a log should get it: converted as above, every
// control character but the line feed shown as ^X (a calculation may hold
// escape sequences), and ending with a line feed.
std::string console_report_text(const std::string& text);
// Writes the report on out (after flushing standard output, so that the
// answers before it come first where both reach one file).
void write_console_report(std::FILE* out, const char* text);

// Waits for one key, raw, when standard input is a terminal, then restores
// the terminal; returns at once when it is not a terminal.
void wait_for_key_on_terminal();
