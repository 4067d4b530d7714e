// Code page 437 and UTF-8 at the edges of the calculator, and the one-key wait.
#include "calc/expr/console_text.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/dos/cp437.h"
#include "platform/tty/raw_mode.h"

bool locale_is_utf8()
{
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        return strcasestr(value, "UTF-8") || strcasestr(value, "UTF8");
    }
    return false;
}

char32_t cp437_to_unicode(unsigned char byte)
{
    return byte < 0x80 ? char32_t(byte) : cp437_glyph(byte);
}

std::string cp437_to_utf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text)
        append_utf8(out, cp437_to_unicode(static_cast<unsigned char>(ch)));
    return out;
}

std::string utf8_to_cp437(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t c = 0;
        std::size_t len = b < 0x80 ? 1 : decode_utf8(text, i, c);
        if (b < 0x80) {
            out += text[i];
        } else if (len == 0) {
            out += text[i];
            len = 1;
        } else {
            uint8_t mapped = cp437_byte_of(c);
            out += mapped == unmapped_cp437 && c != cp437_glyph(unmapped_cp437) ? '?' : char(mapped);
        }
        i += len;
    }
    return out;
}

void write_console_text(std::FILE* out, const char* text)
{
    if (locale_is_utf8())
        std::fputs(cp437_to_utf8(text).c_str(), out);
    else
        std::fputs(text, out);
}

void wait_for_key_on_terminal()
{
    // Raw for the one key, with no signal from it; put back however this ends.
    RawScope raw(STDIN_FILENO, RawUse::answers);
    if (!raw.active())
        return;
    unsigned char key = 0;
    while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    if (key == 0x1B) {
        // A function or arrow key is one escape sequence: take all of it
        // (what arrives within a tenth of a second) so none reaches the shell.
        unsigned char rest[32];
        pollfd p{STDIN_FILENO, POLLIN, 0};
        while (poll(&p, 1, 100) > 0 && read(STDIN_FILENO, rest, sizeof rest) > 0) {
        }
    }
}
