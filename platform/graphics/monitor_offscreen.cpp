// The offscreen monitor: everything is drawn, nothing is shown. Keys come
// from the terminal on standard input when there is one: raw, one at a time,
// with the terminal put back on every way out (graphics_term, exit, and the
// signals that end or stop the process).
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/graphics/key_text.h"
#include "platform/graphics/keyboard.h"
#include "platform/graphics/monitor.h"

namespace {

struct termios saved_terminal;
volatile sig_atomic_t terminal_raw = 0;
bool exit_hook = false;

const int ending_signals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};
bool handled[sizeof ending_signals / sizeof *ending_signals];

void restore_terminal()
{
    if (terminal_raw) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_terminal);
        terminal_raw = 0;
    }
}

void make_raw()
{
    struct termios raw = saved_terminal;
    raw.c_lflag &= ~(ICANON | ECHO | IEXTEN);  // ISIG stays: Ctrl+C is Ctrl-Break
    raw.c_iflag &= ~(ICRNL | INLCR | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) == 0)  // keys typed ahead are kept
        terminal_raw = 1;
}

void set_action(int sig, void (*action)(int))
{
    struct sigaction sa {};
    sa.sa_handler = action;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

// A signal that ends the process: terminal back, then the default action.
extern "C" void on_ending_signal(int sig)
{
    restore_terminal();
    set_action(sig, SIG_DFL);
    raise(sig);
}

// Ctrl+Z: terminal back while stopped, raw again when continued.
extern "C" void on_stop(int)
{
    int saved_errno = errno;
    restore_terminal();
    set_action(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);  // stopped here until continued
    set_action(SIGTSTP, on_stop);
    make_raw();
    errno = saved_errno;
}

void install_signal_guards()
{
    // Only where nothing else is installed: a break handler, say, restores
    // the terminal itself through graphics_term.
    for (size_t i = 0; i < sizeof ending_signals / sizeof *ending_signals; ++i) {
        struct sigaction old {};
        sigaction(ending_signals[i], nullptr, &old);
        handled[i] = old.sa_handler == SIG_DFL;
        if (handled[i])
            set_action(ending_signals[i], on_ending_signal);
    }
    set_action(SIGTSTP, on_stop);
}

void remove_signal_guards()
{
    for (size_t i = 0; i < sizeof ending_signals / sizeof *ending_signals; ++i) {
        struct sigaction now {};
        sigaction(ending_signals[i], nullptr, &now);
        if (handled[i] && now.sa_handler == on_ending_signal)
            set_action(ending_signals[i], SIG_DFL);
        handled[i] = false;
    }
    set_action(SIGTSTP, SIG_DFL);
}

bool open_offscreen(const DisplayMode&, std::string& why)
{
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_terminal) != 0)
        return true;
    if (!exit_hook) {
        std::atexit(restore_terminal);
        exit_hook = true;
    }
    install_signal_guards();
    make_raw();
    static bool told = false;  // once a run, however often graphics starts
    if (!told)
        std::fprintf(stderr, "%s: %s, drawing offscreen; keys come from this terminal\n",
                     program_invocation_short_name, why.empty() ? "no window" : why.c_str());
    told = true;
    return true;
}

void close_offscreen()
{
    bool was_raw = terminal_raw;
    restore_terminal();
    if (was_raw)
        remove_signal_guards();
}

void present_offscreen() {}

int pushed_back = -1;  // a byte read ahead after Escape, not yet taken

// One byte, or -1 at end of input; waits at most timeout_ms when that is >= 0.
int read_byte(int timeout_ms)
{
    if (pushed_back >= 0) {
        int b = pushed_back;
        pushed_back = -1;
        return b;
    }
    if (timeout_ms >= 0) {
        struct pollfd p = {STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0)
            return -1;
    }
    unsigned char b;
    for (;;) {
        ssize_t n = read(STDIN_FILENO, &b, 1);
        if (n == 1)
            return b;
        if (n < 0 && errno == EINTR)
            continue;
        return -1;
    }
}

// Escape alone is 27; an escape sequence (arrows, function keys) is a key
// with no character, 0.
int escape_key()
{
    int next = read_byte(30);
    if (next == '[') {
        int b;
        do
            b = read_byte(30);
        while (b >= 0 && !(b >= 0x40 && b <= 0x7E));
        return 0;
    }
    if (next == 'O') {
        read_byte(30);
        return 0;
    }
    pushed_back = next;  // the next key, typed soon after Escape
    return 27;
}

int terminal_key()
{
    if (!terminal_raw)
        return KEY_NONE;
    int b = read_byte(-1);
    if (b < 0)
        return KEY_NONE;
    if (b == 27)
        return escape_key();
    if (b == 127)
        return 8;
    if (b >= 0xC2 && b < 0xF8) {  // a UTF-8 character: its bytes come together
        std::string text(1, static_cast<char>(b));
        int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        for (int i = 1; i < length; ++i) {
            int c = read_byte(30);
            if (c < 0)
                break;
            text += static_cast<char>(c);
        }
        return keys_from_utf8(text).front();
    }
    return b;
}

int no_key() { return KEY_NONE; }
bool open_headless(const DisplayMode&, std::string&) { return true; }
void close_headless() {}

}  // namespace

const Monitor offscreen_monitor = {"offscreen", open_offscreen, close_offscreen,
                                   present_offscreen, terminal_key, false};

// Offscreen with no keyboard, whatever standard input is (for tests).
extern const Monitor headless_monitor;
const Monitor headless_monitor = {"headless", open_headless, close_headless,
                                  present_offscreen, no_key, false};
