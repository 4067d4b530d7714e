// The text of a data file: code page 437 bytes inside the program (the fonts
// are indexed by them), UTF-8 or code page 437 bytes in the file.
#pragma once

#include <cstddef>
#include <string>

// Drawn for a character of a UTF-8 file that code page 437 lacks (the
// small square).
constexpr unsigned char REPLACEMENT_CP437 = 0xFE;

// True when text is well-formed UTF-8: no stray continuation bytes, no
// overlong forms, no surrogates, nothing above U+10FFFF.
bool is_utf8(const std::string& text);
bool is_ascii(const std::string& text);

// UTF-8 text as code page 437 bytes: ASCII as itself, every other character
// code page 437 holds as its byte (the line-drawing characters, the accented
// letters, also the symbols of the control range such as U+263A), any other
// as REPLACEMENT_CP437, as are the glyphs of tab, line feed and carriage
// return, which as those bytes would break the line. Expects is_utf8(text).
std::string cp437_from_utf8(const std::string& text);

// The reverse: ASCII as itself, but the bytes that stand for symbols (the
// control range except tab, line feed and carriage return, 0x7F and every
// byte above it) as the UTF-8 of their glyphs, so that a file read with
// cp437_from_utf8 is written back byte for byte.
std::string utf8_from_cp437(const std::string& text);
