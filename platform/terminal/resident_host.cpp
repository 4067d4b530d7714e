// The resident host: the set-up, the signals, the inner program's end and
// every way out, and the loop that polls the three directions of data
// (outer_input, inner_output, control_server) by one table.
#include "platform/terminal/resident_host.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/terminal/bios.h"
#include "platform/terminal/control_server.h"
#include "platform/terminal/host_state.h"
#include "platform/terminal/inner_output.h"
#include "platform/terminal/outer_input.h"
#include "platform/terminal/text_display.h"
#include "platform/terminal/tty_mode.h"

namespace host_internal {

HostCommon common;
volatile sig_atomic_t got_stop_signal = 0;

namespace {

int signal_pipe[2] = {-1, -1};
volatile sig_atomic_t got_winch = 0;
volatile sig_atomic_t got_child = 1; // look once at the start, then after each SIGCHLD
bool child_done = false;
int child_status = 0;

// The flags carry the news; the byte in the pipe only wakes poll when a signal lands after the
// loop has looked at the flags. The write end does not block, so a full pipe cannot stall the
// handler, and a lost byte does no harm because others are already waiting there. errno is put
// back because the interrupted code may be about to read it.
void on_signal(int sig)
{
    int saved = errno;
    if (sig == SIGWINCH)
        got_winch = 1;
    else if (sig == SIGCHLD)
        got_child = 1;
    else
        got_stop_signal = sig;
    char c = 0;
    if (write(signal_pipe[1], &c, 1) < 0) {
    }
    errno = saved;
}

// The ending signals come to the loop through the pipe; a fault, and the
// way out through exit, are the raw mode's own guard (it puts the outer
// terminal back).
void install_signals()
{
    if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        signal_pipe[0] = signal_pipe[1] = -1;
    struct sigaction sa{};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGWINCH, SIGCHLD, SIGTERM, SIGHUP, SIGINT, SIGQUIT})
        sigaction(sig, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

// Follows the shell's convention: exit 3 gives 3, death by SIGHUP (1) gives 129.
int status_code(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}

void on_signal_pipe(int, short, size_t)
{
    drain_signal_pipe();
}

// What happened outside the descriptors: a signal, the inner program's end.
void take_host_events()
{
    take_signals();
    if (got_child) {
        got_child = 0;
        reap_child(false);
    }
    if (child_done)
        finish_after_child();
}

// The soonest of the deadlines (-1 for none) as a poll timeout from now.
int timeout_until(int64_t now, std::initializer_list<int64_t> deadlines)
{
    int64_t soonest = -1;
    for (int64_t d : deadlines)
        if (d >= 0 && (soonest < 0 || d < soonest))
            soonest = d;
    return soonest < 0 ? -1 : static_cast<int>(std::max<int64_t>(soonest - now, 0));
}

// One round: the table of descriptors built from each direction, polled,
// and what came handed to each.
void poll_once()
{
    int64_t now = now_ms();
    outer_input_before_poll(now);
    WatchTable table;
    table.add({signal_pipe[0], POLLIN, on_signal_pipe});
    outer_input_watch(table);
    inner_output_watch(table);
    control_server_watch(table);
    pollfd fds[std::size(table.watches)];
    for (size_t i = 0; i < table.count; ++i)
        fds[i] = {table.watches[i].fd, table.watches[i].events, 0};
    int timeout = timeout_until(now, {outer_input_deadline(now), control_server_deadline()});
    int r = poll(fds, static_cast<nfds_t>(table.count), timeout);
    now = now_ms();
    control_server_on_time(now);
    if (r < 0 && errno != EINTR)
        finish();
    if (r == 0)
        outer_input_on_time(now);
    if (r <= 0)
        return;
    for (size_t i = 0; i < table.count; ++i)
        if (fds[i].revents)
            table.watches[i].handler(table.watches[i].fd, fds[i].revents, table.watches[i].arg);
}

} // namespace

int64_t now_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int signal_fd()
{
    return signal_pipe[0];
}

// Relies on the read end not blocking: the loop ends when the empty pipe gives EAGAIN.
void drain_signal_pipe()
{
    char buffer[64];
    while (read(signal_pipe[0], buffer, sizeof buffer) > 0) {
    }
}

void take_signals()
{
    if (got_stop_signal || common.outer_gone)
        finish();
    if (got_winch)
        resize_from_outer();
}

void resize_from_outer()
{
    got_winch = 0;
    int rows, cols;
    if (!tty_size(common.options.out_fd, rows, cols) && !tty_size(common.options.in_fd, rows, cols))
        return;
    model_resize(inner_model(), rows, cols);
    pty_set_size(common.child.master, rows, cols);
}

void reap_child(bool wait_for_it)
{
    if (child_done)
        return;
    for (int i = 0; i < (wait_for_it ? 200 : 1); ++i) {
        int status;
        pid_t r = waitpid(common.child.pid, &status, WNOHANG);
        if (r == common.child.pid) {
            child_done = true;
            child_status = status_code(status);
            return;
        }
        if (r < 0) {
            child_done = true;
            child_status = 1;
            return;
        }
        if (wait_for_it)
            usleep(10000);
    }
}

void finish()
{
    flush_outer();
    tty_restore();
    stop_listening();
    if (!child_done) {
        // The inner terminal hangs up, as when a terminal window is closed.
        close(common.child.master);
        kill(-common.child.pid, SIGHUP);
        reap_child(true);
        if (!child_done) {
            kill(-common.child.pid, SIGKILL);
            reap_child(true);
        }
    }
    _exit(child_status);
}

void become_plain_relay()
{
    common.removed = true;
    stop_listening();
    outer_input_become_plain();
    flush_outer();
    tty_key_reports_off();
}

} // namespace host_internal

using namespace host_internal;

HotKey hot_key_for(uint16_t shift_mask, uint8_t scan_code)
{
    HotKey hot;
    hot.modifiers = ((shift_mask & 0x03) ? key_shift : 0) | ((shift_mask & 0x04) ? key_ctrl : 0) |
                    ((shift_mask & 0x08) ? key_alt : 0);
    for (char letter = 'a'; letter <= 'z'; ++letter)
        if ((bios_key_for_byte(static_cast<uint8_t>(letter)) >> 8) == scan_code)
            hot.letter = letter;
    return hot;
}

int host_run(const HostOptions& options)
{
    common.options = options;
    outer_input_start();
    int rows = 25, cols = 80;
    if (!tty_size(options.out_fd, rows, cols))
        tty_size(options.in_fd, rows, cols);
    inner_output_start(rows, cols, options.initial_screen);
    keyboard_buffer_reset();
    install_signals();
    bool is_tty = tty_raw_on(options.in_fd);
    std::vector<std::string> environment;
    if (!options.socket_path.empty())
        environment.push_back("CORBISAL_RESIDENT=" + options.socket_path);
    if (!pty_spawn(options.command, is_tty ? &tty_saved_settings() : nullptr, rows, cols,
                   environment, common.child)) {
        int e = errno;
        tty_restore();
        errno = e;
        return -1;
    }
    fcntl(common.child.master, F_SETFL, fcntl(common.child.master, F_GETFL) | O_NONBLOCK);
    // A dumb or unknown terminal is asked nothing and given no key modes.
    if (is_tty && !options.plain_terminal) {
        ask_cursor_place();
        tty_key_reports_on();
    }
    display_attach(&inner_model(), send_outer);
    bios_wait_key_hook = wait_key_from_outer;
    for (;;) {
        take_host_events();
        poll_once();
    }
}
