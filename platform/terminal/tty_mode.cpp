// Raw mode and key reporting modes of the outer terminal, restored on exit.
#include "platform/terminal/tty_mode.h"

#include <csignal>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Keeps the outer terminal's saved settings and notes which modes are on, so that tty_restore can
// undo just those. tty_raw_on comes first: it sets the descriptor that the other functions write
// to, and until then they do nothing. The flags are sig_atomic_t because tty_restore may run in a
// signal handler.
int tty_fd = -1;
termios saved{};
volatile sig_atomic_t raw_active = 0;
volatile sig_atomic_t reports_active = 0;
volatile sig_atomic_t reports_touched = 0;
volatile sig_atomic_t inner_entries = 0;

constexpr char reports_on[] = "\033[>4;2m\033[>1u";
constexpr char mok_off[] = "\033[>4m";
constexpr char kitty_pop[] = "\033[<u";

void write_all(const char* text, size_t length)
{
    while (length > 0) {
        ssize_t n = write(tty_fd, text, length);
        // An error ends the attempt; the rest of the sequence is dropped.
        if (n <= 0)
            return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

} // namespace

bool tty_raw_on(int fd)
{
    termios t;
    if (!isatty(fd) || tcgetattr(fd, &t) != 0)
        return false;
    saved = t;
    tty_fd = fd;
    cfmakeraw(&t);
    // A read waits for at least one byte, with no timeout.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSAFLUSH, &t) != 0)
        return false;
    raw_active = 1;
    return true;
}

const termios& tty_saved_settings()
{
    return saved;
}

void tty_key_reports_on()
{
    if (tty_fd < 0)
        return;
    write_all(reports_on, sizeof reports_on - 1);
    reports_active = 1;
    // Unlike reports_active, this stays set after tty_key_reports_off, so tty_restore still pops
    // the entries the inner program left.
    reports_touched = 1;
}

void tty_key_reports_off()
{
    if (tty_fd < 0 || !reports_active)
        return;
    reports_active = 0;
    write_all(mok_off, sizeof mok_off - 1);
    write_all(kitty_pop, sizeof kitty_pop - 1);
}

void tty_set_inner_kitty_entries(int count)
{
    inner_entries = count;
}

void tty_restore()
{
    if (tty_fd < 0)
        return;
    if (reports_touched) {
        // modifyOtherKeys off whoever switched it on; the kitty entries of
        // the host and those the inner program left are popped.
        int pops = (reports_active ? 1 : 0) + inner_entries;
        // Cleared before the writes, so that a second call arriving in their midst does not pop
        // again.
        reports_touched = 0;
        reports_active = 0;
        inner_entries = 0;
        write_all(mok_off, sizeof mok_off - 1);
        for (int i = 0; i < pops; ++i)
            write_all(kitty_pop, sizeof kitty_pop - 1);
    }
    if (raw_active) {
        raw_active = 0;
        // TCSADRAIN lets the sequences just written go out before the settings change.
        tcsetattr(tty_fd, TCSADRAIN, &saved);
    }
}

bool tty_size(int fd, int& rows, int& cols)
{
    winsize ws{};
    // A size of zero counts as unknown; rows and cols are then left as they were.
    if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0)
        return false;
    rows = ws.ws_row;
    cols = ws.ws_col;
    return true;
}
