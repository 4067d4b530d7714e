// Code page 437 bytes to and from Unicode, and UTF-8 encoding of code points.
#include "platform/dos/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Turns bytes into code points by direct index, and code points into bytes by binary search in a
// sorted copy of the same table, built once during static initialization. The UTF-8 functions are
// independent of both tables and work on code points alone.
constexpr std::array<char32_t, 256> cp437_unicode = {
#include "platform/dos/cp437_table.inc"
};

// (code point, byte) sorted by code point, for the reverse look-up; sorted
// when the program is compiled, so that starting costs nothing.
constexpr std::array<std::pair<char32_t, uint8_t>, 256> make_reverse_table()
{
    std::array<std::pair<char32_t, uint8_t>, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = {cp437_unicode[b], static_cast<uint8_t>(b)};
    // 0x00 and 0x20 both show as a blank; a blank reads back as 0x20.
    table[0] = {0x20, 0x20};
    std::sort(table.begin(), table.end());
    return table;
}

constexpr std::array<std::pair<char32_t, uint8_t>, 256> reverse_table = make_reverse_table();

} // namespace

char32_t cp437_glyph(uint8_t byte)
{
    return cp437_unicode[byte];
}

uint8_t cp437_byte_of(char32_t code)
{
    if (code == 0)
        return 0x20;
    if (code >= 0x20 && code < 0x7F)
        return static_cast<uint8_t>(code);
    // Byte 0 is the lowest second member, so the search lands on the first pair with this code
    // point, if there is one.
    auto it = std::lower_bound(reverse_table.begin(), reverse_table.end(),
                               std::pair<char32_t, uint8_t>{code, 0});
    // The search may also stop at the next higher code point, so equality still has to be checked.
    if (it != reverse_table.end() && it->first == code)
        return it->second;
    return unmapped_cp437;
}

void append_utf8(std::string &out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::size_t decode_utf8(std::string_view text, std::size_t i, char32_t &code)
{
    auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    unsigned b = byte(i);
    std::size_t len = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (len == 0 || i + len > text.size())
        return 0;
    // The second byte's range rules out overlong forms, surrogates and code
    // points above U+10FFFF.
    unsigned lo = 0x80, hi = 0xBF;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
    if (byte(i + 1) < lo || byte(i + 1) > hi)
        return 0;
    code = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    return len;
}
