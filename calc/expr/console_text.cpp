// Code page 437 text for the terminal, and the one-key wait.
#include "calc/expr/console_text.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cli/visible_text.h"
#include "platform/tty/raw_mode.h"

void write_console_text(std::FILE* out, const char* text)
{
    if (locale_is_utf8())
        std::fputs(utf8_from_cp437(text).c_str(), out);
    else
        std::fputs(text, out);
}

std::string console_report_text(const std::string& text)
{
    std::string shown = visible_lines(locale_is_utf8() ? utf8_from_cp437(text) : text);
    if (shown.empty() || shown.back() != '\n')
        shown += '\n';
    return shown;
}

void write_console_report(std::FILE* out, const char* text)
{
    std::fflush(stdout);
    std::fputs(console_report_text(text).c_str(), out);
    std::fflush(out);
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
