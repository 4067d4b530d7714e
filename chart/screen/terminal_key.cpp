// One raw key from the terminal, the terminal's settings restored afterwards.
#include "chart/screen/terminal_key.h"

#include <termios.h>
#include <unistd.h>

#include "platform/graphics/keyboard.h"

int wait_terminal_key()
{
    if (!isatty(STDIN_FILENO))
        return KEY_NONE;
    termios saved;
    if (tcgetattr(STDIN_FILENO, &saved) != 0)
        return KEY_NONE;
    termios raw = saved;
    // Ctrl-C too is just a key here, so the terminal is always put back.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    unsigned char c = 0;
    ssize_t n = read(STDIN_FILENO, &c, 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return n == 1 ? c : KEY_NONE;
}
