// Text between code page 437, in which the programs hold it (fonts and screen
// cells are indexed by it), and UTF-8, in which files, terminals and command
// lines may hold it; and whether the locale is UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/cp437.h"

// True when text is well-formed UTF-8 (see decode_utf8); plain ASCII is.
bool is_utf8(std::string_view text);
bool is_ascii(std::string_view text);

// Which bytes below 0x80 leave as their glyphs.
enum class Cp437Controls {
    KEPT,       // all of them as themselves: text for a terminal, which acts on controls
    AS_GLYPHS,  // the symbols of the control range (all but NUL, tab, line feed,
                // carriage return) and 0x7F as their glyphs: text for a file
};

// Code page 437 text as UTF-8: ASCII as itself, every byte above it (and
// with AS_GLYPHS the symbol bytes below it) as the character it shows.
std::string utf8_from_cp437(std::string_view text, Cp437Controls controls = Cp437Controls::KEPT);

// UTF-8 text as code page 437: ASCII as itself, every other character the
// code page holds as its byte (the line-drawing characters, the accented
// letters, the symbols of the control range such as U+263A), any other as
// missing. The glyphs of tab, line feed and carriage return become missing
// too: as those bytes they would break the line they stand in. Bytes that
// are not UTF-8 are kept as they are.
std::string cp437_from_utf8(std::string_view text, char missing = static_cast<char>(unmapped_cp437));

// True when the locale (LC_ALL, else LC_CTYPE, else LANG: the first one set
// and not empty) names UTF-8, in any letter case, with or without the dash.
bool locale_is_utf8();
