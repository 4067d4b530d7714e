// The terminal's key reporting, asked and read back.
#include "platform/terminal/terminal_probe.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

namespace {

// Length of a reply CSI [?>] params final at the front of bytes, 0 if none
// is complete there.
size_t reply_length(const std::string& bytes, size_t at)
{
    // A reply cut off after the escape byte compares unequal here and also gives 0.
    if (bytes.compare(at, 2, "\033[") != 0)
        return 0;
    for (size_t i = at + 2; i < bytes.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x40 && c <= 0x7E)
            return i + 1 - at;
        // Only bytes 0x20 to 0x3F may stand before the final byte; a control byte or one above
        // 0x7E shows that this is no reply.
        if (c < 0x20 || c > 0x3F)
            return 0;
    }
    return 0;
}

} // namespace

bool read_terminal_replies(const std::string& bytes, TerminalReport& report)
{
    bool done = false;
    for (size_t i = 0; i < bytes.size();) {
        size_t n = reply_length(bytes, i);
        // The shortest reply with a leader has four bytes; a cursor key such as CSI A has three
        // and falls through to the typed bytes.
        char leader = n > 3 ? bytes[i + 2] : 0;
        char final = n > 0 ? bytes[i + n - 1] : 0;
        if (leader == '?' && final == 'u') {
            report.kitty = true;
        } else if (leader == '>' && final == 'm' && bytes.compare(i + 3, 1, "4") == 0) {
            report.modify_other_keys = true;
        } else if (leader == '?' && final == 'c') {
            // The loop goes on after this reply, so that keys typed behind it still reach
            // report.typed.
            report.answered = done = true;
        } else {
            report.typed += bytes[i];
            ++i;
            continue;
        }
        i += n;
    }
    return done;
}

TerminalReport probe_terminal(int in_fd, int out_fd, int timeout_ms)
{
    TerminalReport report;
    termios saved;
    if (!isatty(in_fd) || tcgetattr(in_fd, &saved) != 0)
        return report;
    termios raw = saved;
    // Without ICANON the replies can be read before a newline comes, and without ECHO they do not
    // show on the screen.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(in_fd, TCSANOW, &raw);
    std::string query = terminal_queries;
    if (write(out_fd, query.data(), query.size()) == static_cast<ssize_t>(query.size())) {
        std::string got;
        // One deadline covers all reads: with a timeout of 200 ms and 150 ms gone, the next poll
        // waits at most 50 ms.
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            pollfd p{in_fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                break;
            char buffer[256];
            ssize_t n = read(in_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, static_cast<size_t>(n));
            // Everything received is parsed afresh, because a reply split between two reads first
            // counts as typed bytes and is recognised only once its end has come.
            TerminalReport seen;
            if (read_terminal_replies(got, seen)) {
                report = seen;
                break;
            }
            // If time runs out, the report keeps what was recognised so far, with answered still
            // false.
            report = seen;
        }
    }
    tcsetattr(in_fd, TCSANOW, &saved);
    return report;
}

bool tells_ctrl_shift_m(const TerminalReport& report, bool inside_tmux, bool vte)
{
    if (inside_tmux || vte)
        return false;
    return report.kitty || report.modify_other_keys;
}
