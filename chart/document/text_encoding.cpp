// Data file text between UTF-8 and code page 437.
#include "chart/document/text_encoding.h"

#include <cstdint>

#include "platform/dos/cp437.h"

namespace {

// The length of the well-formed UTF-8 character at text[i] and its code
// point; 0 when the bytes there are not one.
size_t utf8_character(const std::string& text, size_t i, char32_t& code)
{
    auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    unsigned b = byte(i);
    if (b < 0x80) {
        code = b;
        return 1;
    }
    size_t length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (length == 0)
        return 0;
    // The second byte's range rules out overlong forms, surrogates and code
    // points above U+10FFFF.
    unsigned lo = 0x80, hi = 0xBF;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
    unsigned second = byte(i + 1);
    if (second < lo || second > hi)
        return 0;
    code = b & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < length; ++k) {
        unsigned c = byte(i + k);
        if ((c & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (c & 0x3F);
    }
    return length;
}

// A byte that is written as its glyph in a UTF-8 file.
bool is_symbol_byte(unsigned char b)
{
    return b >= 0x7F || (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != 0);
}

}  // namespace

bool is_utf8(const std::string& text)
{
    char32_t code;
    for (size_t i = 0; i < text.size();) {
        size_t n = utf8_character(text, i, code);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

bool is_ascii(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

std::string cp437_from_utf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t code = 0;
        size_t n = utf8_character(text, i, code);
        if (n == 0) {                    // not expected: one replacement a byte
            out += static_cast<char>(REPLACEMENT_CP437);
            ++i;
            continue;
        }
        i += n;
        if (code < 0x80) {
            out += static_cast<char>(code);
            continue;
        }
        // The glyphs of tab, line feed and carriage return (U+25CB, U+25D9,
        // U+266A) cannot be those bytes in the text: they would split or end
        // its line.
        uint8_t b = cp437_byte_of(code);
        bool held = (b != unmapped_cp437 || code == cp437_glyph(unmapped_cp437)) && b != '\t' &&
                    b != '\n' && b != '\r';
        out += static_cast<char>(held ? b : REPLACEMENT_CP437);
    }
    return out;
}

std::string utf8_from_cp437(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (is_symbol_byte(b))
            append_utf8(out, cp437_glyph(b));
        else
            out += c;
    }
    return out;
}
