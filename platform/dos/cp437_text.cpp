// Code page 437 text to and from UTF-8, and the locale's character set.
#include "platform/dos/cp437_text.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

namespace {

bool is_symbol_control(unsigned char b)
{
    return (b < 0x20 && b != 0 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F;
}

}  // namespace

bool is_utf8(std::string_view s)
{
    char32_t code;
    for (std::size_t i = 0; i < s.size();) {
        // decode_utf8 returns 0 for ASCII too, so ASCII is stepped over first or plain text would
        // be refused.
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = decode_utf8(s, i, code);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

bool is_ascii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

std::string utf8_from_cp437(std::string_view text, Cp437Controls controls)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, byte 0xDB would be negative and miss the test for 0x80 and above.
        // As 219 it passes, and its glyph U+2588 goes out as three bytes, E2 96 88.
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || (controls == Cp437Controls::AS_GLYPHS && is_symbol_control(b)))
            append_utf8(out, cp437_glyph(b));
        else
            out += c;
    }
    return out;
}

std::string cp437_from_utf8(std::string_view s, char missing)
{
    std::string out;
    // Enough for the whole result, since each character or stray byte gives one byte.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t code = 0;
        std::size_t n = static_cast<unsigned char>(s[i]) < 0x80 ? 0 : decode_utf8(s, i, code);
        if (n == 0) {   // ASCII, or a byte that is not UTF-8: as it is
            out += s[i++];
            continue;
        }
        i += n;
        uint8_t b = cp437_byte_of(code);
        // 0xFE is both a real character's byte and the mark for none, so the code point decides:
        // U+4E2D gives 0xFE without being its glyph and becomes missing.
        bool held = (b != unmapped_cp437 || code == cp437_glyph(unmapped_cp437)) && b != '\t' && b != '\n' &&
                    b != '\r';
        out += held ? static_cast<char>(b) : missing;
    }
    return out;
}

bool locale_is_utf8()
{
    // The first non-empty variable settles it: LC_ALL=C gives false even when LANG names UTF-8.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return strcasestr(value, "UTF-8") != nullptr || strcasestr(value, "UTF8") != nullptr;
    }
    return false;
}
