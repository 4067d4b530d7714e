// The inner program's output: read from the inner terminal in large pieces,
// written to the outer terminal (straight away when nothing waits before
// it) and fed to the screen model, whose key modes the host follows.
#include "platform/terminal/inner_output.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <unistd.h>

#include "platform/terminal/outer_input.h"
#include "platform/terminal/tty_mode.h"

namespace host_internal {

namespace {

constexpr int sequence_wait_ms = 200; // for the end of a sequence the inner program is writing
constexpr size_t gather_bytes = 16384;
constexpr int most_gather_waits = 4;

std::unique_ptr<ScreenModel> model;
ByteQueue to_outer;      // inner output, being written to the outer terminal
int outer_write_fd = -1; // the outer terminal, opened again without blocking
std::string inner_tail;  // the last bytes relayed, for a character cut short
bool holding = false;    // the cursor's place is awaited: the model waits
std::string backlog;     // what the model has not taken meanwhile

void write_all(int fd, const char* bytes, size_t length)
{
    while (length > 0) {
        ssize_t n = write(fd, bytes, length);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 100);
            if (got_stop_signal)
                return;
            continue;
        }
        if (n <= 0) {
            common.outer_gone = true;
            return;
        }
        bytes += n;
        length -= static_cast<size_t>(n);
    }
}

void follow_inner_key_modes()
{
    InnerKeyModes& modes = model->inner.keys;
    if (!modes.modes_changed)
        return;
    modes.modes_changed = false;
    tty_set_inner_kitty_entries(modes.kitty_depth);
    outer_input_convert_keys(!common.removed && modes.modify_other_keys == 0 && modes.kitty_depth == 0);
    if (common.removed)
        return;
    // Keep the host's own reports alive when the inner program turned them off.
    if (modes.reset_seen) {
        modes.reset_seen = false;
        to_outer.append("\033[>4;2m\033[>1u");
        return;
    }
    if (modes.modify_other_keys < 2)
        to_outer.append("\033[>4;2m");
    for (; modes.kitty_over_pops > 0; --modes.kitty_over_pops)
        to_outer.append("\033[>1u");
}

void feed_model(const char* bytes, size_t length)
{
    if (holding) {
        backlog.append(bytes, length);
        return;
    }
    model_feed(*model, bytes, length);
    follow_inner_key_modes();
}

void keep_tail(const char* bytes, size_t length)
{
    inner_tail.append(bytes + (length > 4 ? length - 4 : 0), length > 4 ? 4 : length);
    if (inner_tail.size() > 4)
        inner_tail.erase(0, inner_tail.size() - 4);
}

// True when the bytes end inside a UTF-8 character.
bool ends_mid_character(const std::string& tail)
{
    for (size_t back = 1; back <= tail.size() && back <= 4; ++back) {
        unsigned char c = static_cast<unsigned char>(tail[tail.size() - back]);
        if ((c & 0xC0) == 0x80)
            continue;
        size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return back < need;
    }
    return false;
}

void relay_inner_output(int, short revents, size_t)
{
    if (!(revents & (POLLIN | POLLHUP | POLLERR)))
        return;
    // As much as is there at once, so that long output reaches the model in
    // large pieces.
    static char buffer[4 * chunk];
    const int master = common.child.master;
    size_t got = 0;
    int waits = 0;
    while (got < sizeof buffer) {
        ssize_t n = read(master, buffer + got, sizeof buffer - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            // A program writing fast sends more at once: a moment's wait
            // gathers it into one write to the outer terminal.
            if (got >= gather_bytes || waits == most_gather_waits)
                break;
            ++waits;
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 1) <= 0)
                break;
            continue;
        }
        if (got > 0)
            break;
        // Every writer of the inner terminal is gone.
        reap_child(true);
        finish();
    }
    if (got == 0)
        return;
    // Straight to the outer terminal when nothing waits before it (the
    // descriptor does not block): no copy, and the terminal takes the bytes
    // while the model reads them.
    size_t written = 0;
    if (to_outer.size() == 0 && outer_write_fd != common.options.out_fd) {
        ssize_t w = write(outer_write_fd, buffer, got);
        if (w > 0)
            written = static_cast<size_t>(w);
        else if (w < 0 && errno != EAGAIN && errno != EINTR)
            common.outer_gone = true;
    }
    // The host's own answers to what the model sees come after these bytes.
    to_outer.data.append(buffer + written, got - written);
    keep_tail(buffer, got);
    feed_model(buffer, got);
}

void write_outer(int, short revents, size_t)
{
    if (revents & POLLOUT) {
        size_t n = to_outer.size();
        if (outer_write_fd == common.options.out_fd && n > 4096)
            n = 4096; // a blocking descriptor: small writes keep the loop moving
        ssize_t w = write(outer_write_fd, to_outer.front(), n);
        if (w > 0)
            to_outer.drop(static_cast<size_t>(w));
        else if (w < 0 && errno != EINTR && errno != EAGAIN)
            common.outer_gone = true;
    }
    if (revents & (POLLERR | POLLHUP))
        common.outer_gone = true;
}

} // namespace

void inner_output_start(int rows, int cols, const std::string& initial_screen)
{
    model = std::make_unique<ScreenModel>(rows, cols);
    model_feed(*model, initial_screen.data(), initial_screen.size());
    const int out_fd = common.options.out_fd;
    outer_write_fd = out_fd;
    if (const char* name = isatty(out_fd) ? ttyname(out_fd) : nullptr) {
        int fd = open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0)
            outer_write_fd = fd;
    }
}

ScreenModel& inner_model()
{
    return *model;
}

void inner_output_watch(WatchTable& table)
{
    table.add({common.child.master, static_cast<short>(to_outer.size() < chunk ? POLLIN : 0), relay_inner_output});
    table.add({outer_write_fd, static_cast<short>(to_outer.size() ? POLLOUT : 0), write_outer});
}

void send_outer(std::string_view bytes)
{
    write_all(common.options.out_fd, bytes.data(), bytes.size());
}

void flush_outer()
{
    write_all(common.options.out_fd, to_outer.front(), to_outer.size());
    to_outer.drop(to_outer.size());
}

void hold_model()
{
    holding = true;
}

void settle_cursor(int row, int col)
{
    holding = false;
    if (row > 0) {
        std::string place = "\033[" + std::to_string(row) + ";" + std::to_string(col) + "H";
        model_feed(*model, place.data(), place.size());
    }
    std::string held;
    held.swap(backlog);
    feed_model(held.data(), held.size());
}

void finish_inner_sequence()
{
    int64_t deadline = now_ms() + sequence_wait_ms;
    while (model->scanner.state != OutputScanner::ground || ends_mid_character(inner_tail)) {
        int64_t left = deadline - now_ms();
        pollfd p{common.child.master, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
            return;
        char c;
        if (read(common.child.master, &c, 1) != 1)
            return;
        to_outer.data += c;
        keep_tail(&c, 1);
        feed_model(&c, 1);
    }
}

void finish_after_child()
{
    char buffer[chunk];
    for (;;) {
        pollfd p{common.child.master, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            break;
        ssize_t n = read(common.child.master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        to_outer.data.append(buffer, static_cast<size_t>(n));
        feed_model(buffer, static_cast<size_t>(n));
    }
    finish();
}

} // namespace host_internal
