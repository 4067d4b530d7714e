// The terminal's key reporting, asked and read back.
#include "platform/terminal/terminal_probe.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>

#include "platform/tty/raw_mode.h"
#include "platform/tty/reply_scanner.h"

namespace {

// One of the answers to terminal_queries, taken into report; false for any
// other reply (a key typed meanwhile).
bool take_answer(const TerminalReply& r, TerminalReport& report)
{
    if (r.kind != '[' || !r.intermediates.empty())
        return false;
    if (r.leader == '?' && r.final == 'u')
        report.kitty = true;
    else if (r.leader == '>' && r.final == 'm' && r.params.rfind("4", 0) == 0)
        report.modify_other_keys = true;
    else if (r.leader == '?' && r.final == 'c')
        report.answered = true;
    else
        return false;
    return true;
}

} // namespace

bool read_terminal_replies(const std::string& bytes, TerminalReport& report)
{
    size_t rest = scan_replies(bytes, report.typed, [&](const TerminalReply& r) { return take_answer(r, report); });
    // What is not all here yet stays a key until it is whole.
    report.typed.append(bytes, rest, std::string::npos);
    return report.answered;
}

TerminalReport probe_terminal(int in_fd, int out_fd, int timeout_ms)
{
    TerminalReport report;
    // No signals from the answers' bytes; put back however this is left.
    RawScope raw(in_fd, RawUse::answers);
    if (!raw.active())
        return report;
    std::string query = terminal_queries;
    if (write(out_fd, query.data(), query.size()) != static_cast<ssize_t>(query.size()))
        return report;
    std::string got;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{in_fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[256];
        ssize_t n = read(in_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        got.append(buffer, static_cast<size_t>(n));
        report = {};
        if (read_terminal_replies(got, report))
            break;
    }
    return report;
}

bool tells_ctrl_shift_m(const TerminalReport& report, bool inside_tmux, bool vte)
{
    if (inside_tmux || vte)
        return false;
    return report.kitty || report.modify_other_keys;
}
