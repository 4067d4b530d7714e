// Raw mode and key reporting modes of the outer terminal, restored on exit.
#include "platform/terminal/tty_mode.h"

#include <csignal>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/tty/raw_mode.h"

namespace {

int tty_fd = -1;
int raw_handle = -1;
bool reports_active = false;
bool reports_touched = false;
int inner_entries = 0;

constexpr char reports_on[] = "\033[>4;2m\033[>1u";
constexpr char mok_off[] = "\033[>4m";
constexpr char kitty_pop[] = "\033[<u";

void write_all(const char* text, size_t length)
{
    write_whole(tty_fd, text, length);
}

// What putting the terminal back writes first, kept up to date by every
// change: modifyOtherKeys off whoever switched it on; the kitty entries of
// the host and those the inner program left popped.
void update_leave()
{
    std::string leave;
    if (reports_touched) {
        leave = mok_off;
        for (int i = (reports_active ? 1 : 0) + inner_entries; i > 0; --i)
            leave += kitty_pop;
    }
    raw_mode_set_leave(raw_handle, tty_fd, leave);
}

} // namespace

bool tty_raw_on(int fd)
{
    raw_handle = raw_mode_begin(fd, RawUse::relay, TCSAFLUSH, TCSADRAIN);
    if (raw_handle < 0)
        return false;
    tty_fd = fd;
    return true;
}

const termios& tty_saved_settings()
{
    return raw_mode_saved(raw_handle);
}

void tty_key_reports_on()
{
    if (tty_fd < 0)
        return;
    write_all(reports_on, sizeof reports_on - 1);
    reports_active = true;
    reports_touched = true;
    update_leave();
}

void tty_key_reports_off()
{
    if (tty_fd < 0 || !reports_active)
        return;
    reports_active = false;
    write_all(mok_off, sizeof mok_off - 1);
    write_all(kitty_pop, sizeof kitty_pop - 1);
    update_leave();
}

void tty_set_inner_kitty_entries(int count)
{
    if (count == inner_entries)
        return;
    inner_entries = count;
    update_leave();
}

void tty_restore()
{
    raw_mode_end(raw_handle);
    raw_handle = -1;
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
