// Asking a real pseudo-terminal how it reports keys: the answers read back
// with no signal from their bytes, a slow line still heard, the wait ended
// by the device attributes, and the terminal as it was afterwards.
#include "platform/terminal/terminal_probe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/tty/terminal_clues.h"

namespace {

// The child: asks its terminal, then prints what it heard, how long it
// took, and how the terminal was left.
[[noreturn]] void child()
{
    alarm(10);
    auto start = std::chrono::steady_clock::now();
    TerminalReport r = probe_terminal(STDIN_FILENO, STDOUT_FILENO, terminal_answer_ms);
    long ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - start).count());
    termios t{};
    tcgetattr(STDIN_FILENO, &t);
    std::string typed;
    for (unsigned char c : r.typed) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", c);
        typed += hex;
    }
    std::printf("\nanswered %d kitty %d mok %d typed [%s] cooked %d ms %ld\n", r.answered, r.kitty,
                r.modify_other_keys, typed.c_str(), (t.c_lflag & (ICANON | ECHO | ISIG)) == (ICANON | ECHO | ISIG), ms);
    std::fflush(stdout);
    _exit(0);
}

struct Outcome {
    std::string output;
    int status = -1;
};

// Starts the child, answers its questions after delay_ms with answer
// (none: nullptr), and collects what it printed.
Outcome probe_with(const char* answer, int delay_ms)
{
    Outcome o;
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0)
        child();
    bool answered = false;
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 50) > 0) {
            char buffer[256];
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            o.output.append(buffer, static_cast<size_t>(n));
        }
        auto waited = std::chrono::steady_clock::now() - start;
        if (answer && !answered && o.output.find(terminal_queries) != std::string::npos &&
            waited >= std::chrono::milliseconds(delay_ms)) {
            answered = true;
            if (write(master, answer, std::string(answer).size()) < 0)
                break;
        }
        if (o.output.find(" ms ") != std::string::npos && o.output.back() == '\n')
            break;
    }
    waitpid(pid, &o.status, 0);
    close(master);
    return o;
}

TEST(TerminalProbe, AnswersReadWithNoSignalFromTheirBytesAndTheTerminalLeftAsItWas)
{
    struct Case {
        const char* name;
        const char* answer;
        int delay_ms;
        const char* heard;
        bool ended_by_answer;
    };
    const Case cases[] = {
        // 0x1C is the quit character: typed among the answers, it quits nothing.
        {"a quit byte among the answers", "\x1c\033[?1u\033[?62c", 0, "answered 1 kitty 1 mok 0 typed [1c] cooked 1", true},
        {"a slow line", "\033[>4;2m\033[?64;1c", 300, "answered 1 kitty 0 mok 1 typed [] cooked 1", true},
        {"a terminal that never answers", nullptr, 0, "answered 0 kitty 0 mok 0 typed [] cooked 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o = probe_with(c.answer, c.delay_ms);
        ASSERT_TRUE(WIFEXITED(o.status)) << o.status;
        EXPECT_EQ(WEXITSTATUS(o.status), 0);
        EXPECT_NE(o.output.find(c.heard), std::string::npos) << o.output;
        long ms = -1;
        size_t at = o.output.find(" ms ");
        if (at != std::string::npos)
            ms = std::atol(o.output.c_str() + at + 4);
        // The device attributes end the wait; silence lasts it out.
        if (c.ended_by_answer)
            EXPECT_LT(ms, terminal_answer_ms - 300) << o.output;
        else
            EXPECT_GE(ms, terminal_answer_ms - 50) << o.output;
    }
}

} // namespace
