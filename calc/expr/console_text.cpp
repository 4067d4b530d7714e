// Code page 437 text for the terminal, and the one-key wait.
#include "calc/expr/console_text.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

void write_console_text(std::FILE* out, const char* text)
{
    if (locale_is_utf8())
        std::fputs(utf8_from_cp437(text).c_str(), out);
    else
        std::fputs(text, out);
}

void wait_for_key_on_terminal()
{
    if (!isatty(STDIN_FILENO))
        return;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0)
        return;
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    unsigned char key = 0;
    while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    if (key == 0x1B) {
        // A function or arrow key is one escape sequence: take all of it
        // (what arrives within a tenth of a second) so none reaches the shell.
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 1;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        unsigned char rest[32];
        while (read(STDIN_FILENO, rest, sizeof rest) > 0) {
        }
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}
