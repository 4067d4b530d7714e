// Typed text to key codes: Unicode characters to code page 437 bytes.
#include "platform/monitor/key_text.h"

#include "platform/dos/cp437.h"

int cp437_from_unicode(uint32_t code_point)
{
    if (code_point < 0x80)
        return static_cast<int>(code_point);
    uint8_t byte = cp437_byte_of(code_point);
    // The lookup's "unmapped" byte is also the proper code of one character, so only a code point
    // that differs from that byte's own glyph has no code.
    if (byte == unmapped_cp437 && code_point != cp437_glyph(unmapped_cp437))
        return 0;
    return byte;
}

std::vector<int> keys_from_utf8(const std::string& text)
{
    std::vector<int> keys;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char b = s[i];
        // Bytes 0x80 to 0xC1 cannot start a sequence and count as one byte. 0xF8 and above would
        // fall into the 3-byte case, so the next test puts them back to 1.
        int length = b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 1;
        if (b >= 0xF8)
            length = 1;
        uint32_t cp = length == 1 ? b : b & (0x3F >> (length - 1));
        bool valid = length > 1 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Only the first byte is used up, so "\xE9x" still gives the x as a key.
        if (length == 1 || !valid) {
            keys.push_back(b);
            ++i;
        } else {
            keys.push_back(cp437_from_unicode(cp));
            i += length;
        }
    }
    return keys;
}
