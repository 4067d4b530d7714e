// Raw mode on a pseudo-terminal: the settings for each use, and the
// terminal as it was after every way out of a process that made it raw.
#include "platform/tty/raw_mode.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A pseudo-terminal pair owned by one test. The tests change and read the slave's settings, and
// what is written to the slave comes out at the master. The destructor closes both ends, so a Pty
// must outlive every check on it.
struct Pty {
    int master = -1, slave = -1;
    Pty() { EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0); }
    ~Pty()
    {
        close(master);
        close(slave);
    }
    termios settings() const
    {
        termios t{};
        tcgetattr(slave, &t);
        return t;
    }
};

// Compares the input, output and local flags and the two read limits; control flags and the other
// special characters are not looked at, so a change there would pass.
bool same(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

TEST(RawMode, EachUseTurnsOffWhatItMust)
{
    struct Case {
        RawUse use;
        bool signals, output_processed;
    };
    const Case cases[] = {
        {RawUse::answers, false, true},
        {RawUse::keys_with_break, true, true},
        {RawUse::relay, false, false},
    };
    // Built by hand, so no terminal is needed. VMIN starts at 0 here, so the 1 expected below can
    // only come from raw_settings.
    termios cooked{};
    cooked.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
    cooked.c_iflag = ICRNL | IXON;
    cooked.c_oflag = OPOST | ONLCR;
    for (const Case& c : cases) {
        termios t = raw_settings(cooked, c.use);
        SCOPED_TRACE(static_cast<int>(c.use));
        EXPECT_EQ((t.c_lflag & ISIG) != 0, c.signals);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | IEXTEN), 0u);
        EXPECT_EQ(t.c_iflag & (ICRNL | IXON), 0u);
        EXPECT_EQ((t.c_oflag & OPOST) != 0, c.output_processed);
        EXPECT_EQ(t.c_cc[VMIN], 1);
        EXPECT_EQ(t.c_cc[VTIME], 0);
    }
}

TEST(RawMode, PutBackWithTheLeavingBytesAndNotTwice)
{
    Pty p;
    termios before = p.settings();
    // TCSANOW both ways makes each change take effect at once, without waiting for output to
    // drain, so the settings can be read right after each call.
    int h = raw_mode_begin(p.slave, RawUse::answers, TCSANOW, TCSANOW);
    ASSERT_GE(h, 0);
    EXPECT_EQ(p.settings().c_lflag & (ISIG | ICANON | ECHO), 0u);
    EXPECT_TRUE(same(raw_mode_saved(h), before));
    // Written to the slave, the leave bytes can be counted at the master.
    raw_mode_set_leave(h, p.slave, "bye");
    raw_mode_pause(h);
    EXPECT_TRUE(same(p.settings(), before));
    ASSERT_TRUE(raw_mode_change(h, RawUse::keys_with_break, TCSANOW));
    EXPECT_NE(p.settings().c_lflag & ISIG, 0u);
    raw_mode_end(h);
    // The handle is already free here; this second end must write nothing.
    raw_mode_end(h);
    EXPECT_TRUE(same(p.settings(), before));
    // Room for more than the six bytes expected: a third "bye" would make the read return 9 and
    // fail the test.
    char got[16] = {};
    EXPECT_EQ(read(p.master, got, sizeof got), 6); // once for the pause, once for the end
    EXPECT_EQ(std::string(got, 6), "byebye");
    EXPECT_EQ(raw_mode_begin(-1, RawUse::answers), -1);
}

TEST(RawMode, EveryWayOutOfTheProcessPutsTheTerminalBack)
{
    struct Case {
        const char* name;
        void (*leave)();
        // False for a case that makes the terminal raw itself.
        bool made_raw_before = true;
    };
    const Case cases[] = {
        {"exit", [] { std::exit(3); }},
        {"SIGTERM", [] { raise(SIGTERM); }},
        {"SIGHUP", [] { raise(SIGHUP); }},
        {"an uncaught exception", [] { throw std::runtime_error("out"); }},
        {"a fault", [] { raise(SIGSEGV); }},
        {"an exception caught after the scope", [] {
             try {
                 RawScope scope(STDIN_FILENO, RawUse::answers);
                 throw std::runtime_error("out");
             } catch (const std::exception&) {
                 termios t{};
                 tcgetattr(STDIN_FILENO, &t);
                 // Read while the process still runs, and left by _exit, which runs no exit
                 // handlers: code 4 shows that the scope's destructor alone put the terminal back.
                 _exit((t.c_lflag & ICANON) ? 4 : 5);
             }
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pty p;
        termios before = p.settings();
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The ways out above work on STDIN_FILENO, so the slave takes its place in the child.
            dup2(p.slave, STDIN_FILENO);
            if (c.made_raw_before && raw_mode_begin(STDIN_FILENO, RawUse::answers) < 0)
                _exit(9);
            // Out of the child at once: an exception ends it as one uncaught would.
            [](void (*leave)()) noexcept { leave(); }(c.leave);
            // Reached only when leave returns.
            _exit(0);
        }
        int status = 0;
        // The child must have ended before the settings are compared. They belong to the terminal,
        // not to a descriptor, so the parent's slave shows what the child left behind.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // 9: not made raw; 5: raw after the scope (a sanitizer may end a fault its own way)
        EXPECT_FALSE(WIFEXITED(status) && (WEXITSTATUS(status) == 9 || WEXITSTATUS(status) == 5)) << status;
        EXPECT_TRUE(same(p.settings(), before));
    }
}

} // namespace
