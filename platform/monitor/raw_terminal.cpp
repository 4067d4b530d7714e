// The terminal on standard input as a keyboard, raw, with the terminal put
// back on every way out.
#include "platform/monitor/raw_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "platform/monitor/key_text.h"
#include "platform/monitor/keyboard.h"
#include "platform/tty/raw_mode.h"

namespace {

int raw_handle = -1;  // of the tty library's raw mode
volatile sig_atomic_t terminal_raw = 0;

// The bytes written on entering, in a fixed buffer: the stop handler writes
// them (the leaving bytes are kept by the raw mode itself).
char enter_bytes[256];
size_t enter_length = 0;

// SIGWINCH wakes the key wait through this pipe.
int resize_pipe[2] = {-1, -1};

void restore_terminal()
{
    if (terminal_raw) {
        terminal_raw = 0;
        raw_mode_pause(raw_handle);
    }
}

// Raw as a keyboard: Ctrl+C still signals, as the break.
void make_raw()
{
    if (raw_mode_change(raw_handle, RawUse::keys_with_break, TCSADRAIN)) {  // keys typed ahead are kept
        terminal_raw = 1;
        write_whole(STDOUT_FILENO, enter_bytes, enter_length);
    }
}

void set_action(int sig, void (*action)(int))
{
    struct sigaction sa {};
    sa.sa_handler = action;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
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
    if (resize_pipe[1] >= 0)  // the picture is drawn again: the terminal may have changed
        (void)!write(resize_pipe[1], "c", 1);
    errno = saved_errno;
}

extern "C" void on_resize_signal(int)
{
    int saved_errno = errno;
    if (resize_pipe[1] >= 0)
        (void)!write(resize_pipe[1], "w", 1);
    errno = saved_errno;
}

// The signals that end the process are guarded by the raw mode itself.
void install_signal_guards()
{
    set_action(SIGTSTP, on_stop);
    if (resize_pipe[0] < 0 && pipe2(resize_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        resize_pipe[0] = resize_pipe[1] = -1;
    set_action(SIGWINCH, on_resize_signal);
}

void remove_signal_guards()
{
    set_action(SIGTSTP, SIG_DFL);
    set_action(SIGWINCH, SIG_DFL);
}

std::string kept;  // bytes read ahead, not yet taken as keys

bool drain_resize_pipe()
{
    char buffer[64];
    bool any = false;
    while (resize_pipe[0] >= 0 && read(resize_pipe[0], buffer, sizeof buffer) > 0)
        any = true;
    return any;
}

// One byte, or -1 at end of input; waits at most timeout_ms when that is >= 0.
// A change of size runs on_resize, and the wait goes on.
int read_byte(int timeout_ms, void (*on_resize)())
{
    if (!kept.empty()) {
        int b = static_cast<unsigned char>(kept.front());
        kept.erase(0, 1);
        return b;
    }
    for (;;) {
        struct pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {resize_pipe[0], POLLIN, 0}};
        int n = poll(p, on_resize && resize_pipe[0] >= 0 ? 2 : 1, timeout_ms);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            return -1;
        if (n < 0)
            break;  // the read below says what is wrong
        if (on_resize && (p[1].revents & POLLIN)) {
            if (drain_resize_pipe())
                on_resize();
            if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
        }
        break;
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
    int next = read_byte(30, nullptr);
    if (next == '[') {
        int b;
        do
            b = read_byte(30, nullptr);
        while (b >= 0 && !(b >= 0x40 && b <= 0x7E));
        return 0;
    }
    if (next == 'O') {
        read_byte(30, nullptr);
        return 0;
    }
    if (next >= 0)
        kept.insert(kept.begin(), static_cast<char>(next));  // the next key, typed soon after Escape
    return 27;
}

}  // namespace

bool raw_terminal_start()
{
    if (raw_handle < 0) {
        // Put back with TCSAFLUSH: keys typed into the program do not reach the shell.
        raw_handle = raw_mode_begin(STDIN_FILENO, RawUse::keys_with_break, TCSADRAIN, TCSAFLUSH);
        if (raw_handle < 0)
            return false;
    }
    install_signal_guards();
    make_raw();
    return terminal_raw != 0;
}

void raw_terminal_stop()
{
    bool was_raw = terminal_raw;
    terminal_raw = 0;
    raw_mode_end(raw_handle);
    raw_handle = -1;
    if (was_raw)
        remove_signal_guards();
    kept.clear();
    raw_terminal_set_output("", "");
}

bool raw_terminal_active()
{
    return terminal_raw != 0;
}

void raw_terminal_set_output(const std::string& enter, const std::string& leave)
{
    // The stop handler reads the length: it is cleared while the bytes change.
    enter_length = 0;
    size_t e = std::min(enter.size(), sizeof enter_bytes);
    std::memcpy(enter_bytes, enter.data(), e);
    enter_length = e;
    raw_mode_set_leave(raw_handle, STDOUT_FILENO, leave);
}

int raw_terminal_key(void (*on_resize)())
{
    if (!terminal_raw)
        return KEY_NONE;
    int b = read_byte(-1, on_resize);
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
            int c = read_byte(30, nullptr);
            if (c < 0)
                break;
            text += static_cast<char>(c);
        }
        return keys_from_utf8(text).front();
    }
    return b;
}

bool raw_terminal_pending()
{
    if (!kept.empty())
        return true;
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    return terminal_raw && poll(&p, 1, 0) > 0;
}

void raw_terminal_keep(const std::string& typed)
{
    kept += typed;
}

std::string raw_terminal_ask(const char* questions, int timeout_ms, bool (*whole)(const std::string&))
{
    std::string bytes;
    if (!terminal_raw)
        return bytes;
    raw_mode_change(raw_handle, RawUse::answers, TCSADRAIN);
    write_whole(STDOUT_FILENO, questions, std::strlen(questions));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!whole(bytes)) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        int b = left > 0 ? read_byte(static_cast<int>(left), nullptr) : -1;
        if (b < 0)
            break;
        bytes += static_cast<char>(b);
    }
    raw_mode_change(raw_handle, RawUse::keys_with_break, TCSADRAIN);
    return bytes;
}
