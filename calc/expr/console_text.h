// Text leaving the calculator for a terminal or a pipe: code page 437 bytes
// shown as UTF-8 where the locale is UTF-8, command-line text taken back into
// code page 437, and the wait for one key after a report.
#pragma once

#include <cstdio>
#include <string>

// True when the locale (LC_ALL, else LC_CTYPE, else LANG) names UTF-8.
bool locale_is_utf8();

// Unicode code point of a code page 437 byte (0x00-0x7F map to themselves).
char32_t cp437_to_unicode(unsigned char byte);

// Code page 437 text as UTF-8 (bytes 0x80-0xFF become their characters).
std::string cp437_to_utf8(const std::string& text);

// UTF-8 text as code page 437: characters the code page lacks become '?';
// bytes that are not valid UTF-8 are kept as they are.
std::string utf8_to_cp437(const std::string& text);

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
