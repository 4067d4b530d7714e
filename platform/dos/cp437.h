// Code page 437 bytes to and from Unicode, and UTF-8 encoding of code points.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode code point a code page 437 byte shows as (0x00 shows as a blank).
char32_t cp437_glyph(uint8_t byte);

// The code page 437 byte for a code point; code points the code page lacks
// give `unmapped_cp437`, a byte above 0x7F so that it never reads as text.
uint8_t cp437_byte_of(char32_t code);
constexpr uint8_t unmapped_cp437 = 0xFE;

// Appends the UTF-8 form of a code point.
void append_utf8(std::string &out, char32_t code);

// Decodes the UTF-8 character at text[i] into code; returns its length in
// bytes, or 0 when the bytes there are not well-formed UTF-8 (a stray
// continuation byte, a character cut short, an overlong form, a surrogate, a
// code point above U+10FFFF). A byte below 0x80 is not decoded (0).
std::size_t decode_utf8(std::string_view text, std::size_t i, char32_t &code);
