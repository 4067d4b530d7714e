// Tests of the offscreen keyboard on a terminal: a child process whose
// standard input is a pseudo-terminal, driven from here.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/monitor/break.h"
#include "platform/graphics/graphics.h"
#include "platform/monitor/keyboard.h"
#include "platform/monitor/monitors.h"

namespace {

void term_and_chain()
{
    graphics_term();
    break_chain();
}

// The child: offscreen graphics on the terminal, keys printed as numbers.
[[noreturn]] void child(bool with_break_handler, int keys)
{
    signal(SIGINT, SIG_DFL);  // as in a program started from a shell prompt
    alarm(20);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("FG_DISPLAY", "VGA12", 1);
    graphics_headless(false);
    monitor_choose("offscreen");  // the terminal monitor has tests of its own
    if (!graphics_init())
        _exit(3);
    if (with_break_handler)
        install_break_handler(term_and_chain);
    for (int i = 0; i < keys; ++i)
        std::printf("key %d\n", keyboard_wait_key());
    graphics_term();
    struct termios t;
    tcgetattr(STDIN_FILENO, &t);
    std::printf("canonical %d echo %d\n", (t.c_lflag & ICANON) != 0, (t.c_lflag & ECHO) != 0);
    std::fflush(stdout);
    _exit(0);
}

class TerminalKeysTest : public testing::Test {
protected:
    void start(bool with_break_handler, int keys)
    {
        pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
        ASSERT_GE(pid_, 0);
        if (pid_ == 0)
            child(with_break_handler, keys);
        ASSERT_TRUE(read_until("keys come from this terminal"));
    }
    void TearDown() override
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0)
            close(master_);
    }
    // Reads the child's output until it holds the text (5 s at most).
    bool read_until(const std::string& text)
    {
        while (output_.find(text) == std::string::npos) {
            struct pollfd p = {master_, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0)
                return false;
            char buffer[256];
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            output_.append(buffer, n);
        }
        return true;
    }
    void type(const std::string& bytes, int pause_ms = 0)
    {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        if (pause_ms)
            usleep(pause_ms * 1000);
    }
    // The child's status; one that has not ended within 5 s is killed.
    int wait_child()
    {
        int status = 0;
        for (int waited = 0; waitpid(pid_, &status, WNOHANG) == 0; waited += 10) {
            if (waited >= 5000) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                ADD_FAILURE() << "the child did not end";
                break;
            }
            usleep(10000);
        }
        pid_ = -1;
        return status;
    }

    pid_t pid_ = -1;
    int master_ = -1;
    std::string output_;
};

TEST_F(TerminalKeysTest, KeysComeRawOneAtATimeAndTheTerminalIsRestored)
{
    start(false, 8);
    EXPECT_NE(output_.find(", drawing offscreen; keys come from this terminal"),
              std::string::npos) << output_;
    type("a\r\x7f\t");
    type("\x1b[A");           // an arrow
    type("\x1b", 200);        // Escape alone
    type("\x1b[15~");         // a function key
    type("\xC3\xA9");         // U+00E9, 0x82 in code page 437
    ASSERT_TRUE(read_until("canonical")) << output_;
    ASSERT_TRUE(read_until("\n")) << output_;
    std::string expected = "key 97\r\nkey 13\r\nkey 8\r\nkey 9\r\nkey 0\r\nkey 27\r\nkey 0\r\nkey 130\r\n"
                           "canonical 1 echo 1";
    EXPECT_NE(output_.find(expected), std::string::npos) << output_;
    int status = wait_child();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(TerminalKeysTest, CtrlCEndsAsInterruptedWithTheTerminalRestored)
{
    for (bool with_handler : {false, true}) {
        output_.clear();
        start(with_handler, 1);
        type("\x03");
        int status = wait_child();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << with_handler;
        struct termios t;
        ASSERT_EQ(tcgetattr(master_, &t), 0);
        EXPECT_TRUE(t.c_lflag & ICANON) << with_handler;
        EXPECT_TRUE(t.c_lflag & ECHO) << with_handler;
        close(master_);
        master_ = -1;
    }
}

TEST_F(TerminalKeysTest, ControlKeysArriveAsTheirCodes)
{
    start(false, 1);
    type("\x04");  // Ctrl+D is an ordinary key in raw mode, not the end of input
    ASSERT_TRUE(read_until("key 4")) << output_;
    wait_child();
}

}  // namespace

namespace {

// In a child with standard input and error on files: what graphics_init
// chose, what keyboard_wait_key gave, and what went to standard error.
struct Offscreen {
    bool in_window;
    int key;
    std::string errors;
};

Offscreen run_offscreen_child(const char* display)
{
    FILE* errors = std::tmpfile();
    pid_t pid = fork();
    if (pid == 0) {
        alarm(10);  // a window that opened after all would wait for a key
        if (display)
            setenv("DISPLAY", display, 1);
        else
            unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("FG_DISPLAY", "VGA12", 1);
        if (!freopen("/dev/null", "r", stdin))
            _exit(101);
        dup2(fileno(errors), STDERR_FILENO);
        graphics_headless(false);
        if (!graphics_init())
            _exit(100);
        int key = keyboard_wait_key();
        bool window = graphics_in_window();
        graphics_term();
        _exit((window ? 10 : 0) + (key == KEY_NONE ? 1 : 2));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Offscreen result{false, 0, ""};
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.in_window = code >= 10 && code < 100;
    result.key = code % 10 == 1 ? KEY_NONE : code;
    std::rewind(errors);
    char buffer[512];
    size_t n = std::fread(buffer, 1, sizeof buffer, errors);
    result.errors.assign(buffer, n);
    std::fclose(errors);
    return result;
}

TEST(Offscreen, WithoutATerminalThereIsNoKeyboardAndNothingIsSaid)
{
    Offscreen o = run_offscreen_child(nullptr);
    EXPECT_FALSE(o.in_window);
    EXPECT_EQ(o.key, KEY_NONE);
    EXPECT_EQ(o.errors, "");
}

TEST(Offscreen, AWindowSystemThatDoesNotAnswerMeansOffscreen)
{
    Offscreen o = run_offscreen_child(":31999");  // no X server there
    EXPECT_FALSE(o.in_window);
    EXPECT_EQ(o.key, KEY_NONE);
    EXPECT_EQ(o.errors, "");
}

}  // namespace
