// Control characters of user text shown visibly for messages.
#include "platform/cli/visible_text.h"

namespace {

void append_caret(std::string& out, unsigned char c)
{
    out += '^';
    out += c == 0x7F ? '?' : static_cast<char>(c + 0x40);
}

}  // namespace

std::string visible_text(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    int continuing = 0;   // continuation bytes still due to a UTF-8 character
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (continuing > 0 && c >= 0x80 && c <= 0xBF) {
            // Inside a character such as U+20AC (E2 82 AC): no control.
            --continuing;
            out += static_cast<char>(c);
            continue;
        }
        continuing = c >= 0xC3 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
        if (c < 0x20 || c == 0x7F) {
            append_caret(out, c);
        } else if (c >= 0x80 && c <= 0x9F) {
            // A raw 8-bit control (0x9B is a CSI in some terminals).
            out += "M-";
            append_caret(out, c - 0x80);
        } else if (c == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // U+0080 to U+009F, the same controls written in UTF-8.
            out += "M-";
            append_caret(out, static_cast<unsigned char>(text[++i]) - 0x80);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string visible_lines(std::string_view text)
{
    std::string out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1)
        out += visible_text(text.substr(start, end - start)) + "\n";
    return out + visible_text(text.substr(start));
}
