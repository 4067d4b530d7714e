// The resident host's relay loop: the inner output through the screen model
// to the outer terminal, signals, the control socket, and every way out.
#include "platform/terminal/resident_host.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/terminal/bios.h"
#include "platform/terminal/control_socket.h"
#include "platform/terminal/host_state.h"
#include "platform/terminal/text_display.h"
#include "platform/terminal/tty_mode.h"

namespace host_internal {

// Runs a program on an inner pseudo-terminal and relays between it and the outer terminal from a
// single poll loop. Inner output goes to the outer terminal, directly or through host.to_outer,
// and the same bytes feed the screen model, which also shows what key modes the inner program has
// set. Keys come in through the router and leave through host.to_master. Signal handlers set flags
// and write a byte to a pipe; the loop does the work. The state sits in one global, host, so the
// functions rely on order: queued output is flushed before the terminal is restored, and the
// terminal is restored before the child is waited for.
Host host;
int signal_pipe[2] = {-1, -1};
volatile sig_atomic_t got_stop_signal = 0;
volatile sig_atomic_t got_winch = 0;
volatile sig_atomic_t got_child = 1; // look once at the start, then after each SIGCHLD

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

// A fault in the host still leaves the outer terminal as it found it; the
// fault then takes its course as before.
struct sigaction fault_previous[NSIG];

void on_fault(int sig, siginfo_t* info, void*)
{
    tty_restore();
    // With the previous handler back in place, returning runs the faulting instruction again and
    // the old handling takes over. A sent signal has an si_code of zero or less and would not
    // recur, so it is raised; it stays blocked until this handler returns.
    sigaction(sig, &fault_previous[sig], nullptr);
    // A real fault happens again on return; a signal that was sent is sent again.
    if (info->si_code <= 0)
        raise(sig);
}

void install_signals()
{
    struct sigaction fault{};
    fault.sa_sigaction = on_fault;
    fault.sa_flags = SA_SIGINFO;
    sigemptyset(&fault.sa_mask);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(sig, &fault, &fault_previous[sig]);
    // Covers a plain exit() anywhere in the process. finish leaves through _exit, which skips
    // atexit functions, and so restores the terminal itself.
    std::atexit(tty_restore);

    // Without a pipe both ends are -1: poll passes over a negative descriptor and the handler's
    // write just fails, while a signal still interrupts a poll that is waiting.
    if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        signal_pipe[0] = signal_pipe[1] = -1;
    struct sigaction sa{};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGWINCH, SIGCHLD, SIGTERM, SIGHUP, SIGINT, SIGQUIT})
        sigaction(sig, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

// Relies on the read end not blocking: the loop ends when the empty pipe gives EAGAIN.
void drain_signal_pipe()
{
    char buffer[64];
    while (read(signal_pipe[0], buffer, sizeof buffer) > 0) {
    }
}

// Writes everything, waiting up to 100 ms at a time while the descriptor takes nothing. Once a
// stop signal has come, the first write that cannot go on ends the attempt and the rest is given
// up, so a stalled terminal cannot keep the host from ending. Any other failure marks the outer
// terminal as gone, which the main loop checks on its next turn.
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
            host.outer_gone = true;
            return;
        }
        bytes += n;
        length -= static_cast<size_t>(n);
    }
}

void send_outer(std::string_view bytes)
{
    write_all(host.options.out_fd, bytes.data(), bytes.size());
}

// The queue is emptied even when write_all gave up part way, so nothing left over is written
// later.
void flush_outer()
{
    write_all(host.options.out_fd, host.to_outer.front(), host.to_outer.size());
    host.to_outer.drop(host.to_outer.size());
}

// Called after each piece the model reads from the inner program. What it appends to to_outer
// follows the inner bytes that caused it, because relay_inner_output queues those before feeding
// the model.
void follow_inner_key_modes()
{
    InnerKeyModes& modes = host.model->inner.keys;
    if (!modes.modes_changed)
        return;
    modes.modes_changed = false;
    tty_set_inner_kitty_entries(modes.kitty_depth);
    // Keys are turned into legacy bytes only while the inner program has asked for neither kind of
    // report. With one of them on, Ctrl+A goes through as \033[97;5u; with both off it becomes
    // byte 1.
    host.router.convert = !host.removed && modes.modify_other_keys == 0 && modes.kitty_depth == 0;
    if (host.removed)
        return;
    // Keep the host's own reports alive when the inner program turned them off.
    if (modes.reset_seen) {
        modes.reset_seen = false;
        host.to_outer.append("\033[>4;2m\033[>1u");
        return;
    }
    if (modes.modify_other_keys < 2)
        host.to_outer.append("\033[>4;2m");
    // Each pop beyond the inner program's own entries took away one of the host's, so one is
    // pushed back for each: two such pops queue \033[>1u twice.
    for (; modes.kitty_over_pops > 0; --modes.kitty_over_pops)
        host.to_outer.append("\033[>1u");
}

// The flag is cleared first, so a resize during the work is seen on the next turn. The model gets
// the new size before the inner terminal does, and is thus ready when the inner program redraws.
// When neither descriptor gives a size, the old one stays.
void resize_from_outer()
{
    got_winch = 0;
    int rows, cols;
    if (!tty_size(host.options.out_fd, rows, cols) && !tty_size(host.options.in_fd, rows, cols))
        return;
    model_resize(*host.model, rows, cols);
    pty_set_size(host.child.master, rows, cols);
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

// Looks once, or up to 200 times 10 ms apart, about two seconds. A waitpid error counts as an
// ended child with status 1, so that no caller waits for a child that cannot be collected. After
// child_done the pid is not used again, since the system may give it to another process.
void reap_child(bool wait_for_it)
{
    if (host.child_done)
        return;
    for (int i = 0; i < (wait_for_it ? 200 : 1); ++i) {
        int status;
        pid_t r = waitpid(host.child.pid, &status, WNOHANG);
        if (r == host.child.pid) {
            host.child_done = true;
            host.child_status = status_code(status);
            return;
        }
        if (r < 0) {
            host.child_done = true;
            host.child_status = 1;
            return;
        }
        if (wait_for_it)
            usleep(10000);
    }
}

// Setting listen_fd to -1 makes a second call do nothing, as when finish follows a removal. The
// socket is unlinked before rmdir, which needs an empty directory.
void stop_listening()
{
    if (host.options.listen_fd >= 0) {
        close(host.options.listen_fd);
        host.options.listen_fd = -1;
        unlink(host.options.socket_path.c_str());
        if (!host.options.socket_dir_to_remove.empty())
            rmdir(host.options.socket_dir_to_remove.c_str());
    }
}

// The terminal is restored before the wait for the child, which can take about two seconds after
// SIGHUP and two more after SIGKILL. The negative pid signals the whole process group, which the
// child leads as a session leader. A child that dies of the SIGHUP makes the exit status 129.
[[noreturn]] void finish()
{
    flush_outer();
    tty_restore();
    stop_listening();
    if (!host.child_done) {
        // The inner terminal hangs up, as when a terminal window is closed.
        close(host.child.master);
        kill(-host.child.pid, SIGHUP);
        reap_child(true);
        if (!host.child_done) {
            kill(-host.child.pid, SIGKILL);
            reap_child(true);
        }
    }
    _exit(host.child_status);
}

// From now on a plain relay: no hot key, keys passed on as they come, the
// control socket gone.
void become_plain_relay()
{
    host.removed = true;
    stop_listening();
    host.router.hot_key_live = false;
    host.router.convert = false;
    std::string rest;
    router_release(host.router, rest);
    host.pending.append(rest);
    // Queued output may still hold requests that turn the host's key reports on. It must go out
    // before the reports are switched off, or they would come on again.
    flush_outer();
    tty_key_reports_off();
}

} // namespace host_internal

// The steady clock keeps deadlines right when the system time is changed.
int64_t host_internal::now_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace host_internal {

// Erasing moves later clients down one place and ends any reference to this one, so callers return
// at once or walk from the last to the first.
void drop_control_client(size_t index)
{
    close(host.control_clients[index].fd);
    host.control_clients.erase(host.control_clients.begin() + static_cast<long>(index));
}

void accept_control()
{
    int fd = control_accept(host.options.listen_fd, getuid());
    if (fd < 0)
        return;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    // New clients go at the end, so index 0 is the oldest. Dropping it keeps idle connections from
    // shutting out new ones and keeps the count within the room the poll array has.
    if (host.control_clients.size() >= most_control_clients)
        drop_control_client(0);
    host.control_clients.push_back({fd, {}, now_ms() + control_request_ms});
}

void answer_control(int fd, const std::string& request)
{
    const char* answer = "?";
    if (request == control_request_id) {
        answer = host.options.resident_id.c_str();
    } else if (request == control_request_remove) {
        // Removed before the answer goes out: whoever hears it finds no copy.
        become_plain_relay();
        answer = "0";
    }
    char line[64];
    int length = std::snprintf(line, sizeof line, "%s\n", answer);
    // snprintf returns the length it wanted to write, which can exceed the buffer, hence the limit
    // of 63. The flags keep a client that is slow or gone from blocking the loop or raising
    // SIGPIPE.
    if (length > 0)
        send(fd, line, std::min<size_t>(static_cast<size_t>(length), sizeof line - 1), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// Reads what a control connection has sent; answers it once the line is whole.
void serve_control(size_t index)
{
    ControlClient& client = host.control_clients[index];
    char buffer[64];
    ssize_t n = read(client.fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) {
        drop_control_client(index);
        return;
    }
    client.line.append(buffer, static_cast<size_t>(n));
    size_t end = client.line.find('\n');
    if (end == std::string::npos) {
        // A request may come in pieces, which gather in client.line until a newline. More than 63
        // bytes without one is no request, and the client is dropped.
        if (client.line.size() > 63)
            drop_control_client(index);
        return;
    }
    answer_control(client.fd, client.line.substr(0, end));
    drop_control_client(index);
}

void expire_control_clients()
{
    int64_t now = now_ms();
    for (size_t i = host.control_clients.size(); i-- > 0;)
        if (host.control_clients[i].deadline_ms <= now)
            drop_control_client(i);
}

// The inner program ended while others still hold its terminal: what they
// wrote so far is shown, then the host ends.
[[noreturn]] void finish_after_child()
{
    char buffer[chunk];
    for (;;) {
        pollfd p{host.child.master, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            break;
        ssize_t n = read(host.child.master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        host.to_outer.data.append(buffer, static_cast<size_t>(n));
        feed_model(buffer, static_cast<size_t>(n));
    }
    finish();
}

namespace {

// Keeps the last four bytes of the inner output, the length of the longest UTF-8 character: "abcd"
// followed by "xy" leaves "cdxy".
void keep_tail(const char* bytes, size_t length)
{
    host.inner_tail.append(bytes + (length > 4 ? length - 4 : 0), length > 4 ? 4 : length);
    if (host.inner_tail.size() > 4)
        host.inner_tail.erase(0, host.inner_tail.size() - 4);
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

} // namespace

constexpr size_t gather_bytes = 16384;
constexpr int most_gather_waits = 4;

void relay_inner_output()
{
    // As much as is there at once, so that long output reaches the model in
    // large pieces.
    static char buffer[4 * chunk];
    size_t got = 0;
    int waits = 0;
    while (got < sizeof buffer) {
        ssize_t n = read(host.child.master, buffer + got, sizeof buffer - got);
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
            pollfd p{host.child.master, POLLIN, 0};
            if (poll(&p, 1, 1) <= 0)
                break;
            continue;
        }
        // Bytes already read are relayed first; the next call meets the end again with nothing in
        // hand. The child is then reaped before finish, so that its own exit status is kept and it
        // is not sent a SIGHUP while it is ending.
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
    // Writing past a queue that is not empty would put the output out of order, and out_fd itself
    // might block. Of 1000 bytes, if the terminal takes 600, the other 400 are queued below.
    if (host.to_outer.size() == 0 && host.outer_write_fd != host.options.out_fd) {
        ssize_t w = write(host.outer_write_fd, buffer, got);
        if (w > 0)
            written = static_cast<size_t>(w);
        else if (w < 0 && errno != EAGAIN && errno != EINTR)
            host.outer_gone = true;
    }
    // The host's own answers to what the model sees come after these bytes.
    host.to_outer.data.append(buffer + written, got - written);
    keep_tail(buffer, got);
    feed_model(buffer, got);
}

// Reads on until the output stands between sequences and between characters, or the time is up. It
// takes one byte at a time to stop exactly there: after \033[3 it reads "1" and "m" and leaves the
// text that follows unread.
void finish_inner_sequence()
{
    int64_t deadline = now_ms() + sequence_wait_ms;
    while (host.model->scanner.state != OutputScanner::ground || ends_mid_character(host.inner_tail)) {
        int64_t left = deadline - now_ms();
        pollfd p{host.child.master, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
            return;
        char c;
        if (read(host.child.master, &c, 1) != 1)
            return;
        host.to_outer.data += c;
        keep_tail(&c, 1);
        feed_model(&c, 1);
    }
}

void feed_model(const char* bytes, size_t length)
{
    // Until the outer cursor's place is settled, the model would put text in the wrong cells, so
    // the bytes wait in order in the backlog.
    if (host.awaiting_cursor) {
        host.model_backlog.append(bytes, length);
        return;
    }
    model_feed(*host.model, bytes, length);
    follow_inner_key_modes();
}

void settle_cursor(int row, int col)
{
    // Cleared first, or feed_model would put the held bytes straight back into the backlog. A
    // known place reaches the model as a cursor move, so 5 and 10 become \033[5;10H; row 0 means
    // no answer came, and the model's cursor stays where it is.
    host.awaiting_cursor = false;
    if (row > 0) {
        std::string place = "\033[" + std::to_string(row) + ";" + std::to_string(col) + "H";
        model_feed(*host.model, place.data(), place.size());
    }
    std::string held;
    held.swap(host.model_backlog);
    feed_model(held.data(), held.size());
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

// Returns only when the inner program could not be started. Every way out of the loop goes through
// finish, which ends the process with the status.
int host_run(const HostOptions& options)
{
    host.options = options;
    host.router.inside_tmux = options.inside_tmux;
    host.router.hot_key = options.hot_key;
    host.router.second = options.second_hot_key;
    router_feed(host.router, options.typed_ahead.data(), options.typed_ahead.size());
    int rows = 25, cols = 80;
    if (!tty_size(options.out_fd, rows, cols))
        tty_size(options.in_fd, rows, cols);
    host.model = std::make_unique<ScreenModel>(rows, cols);
    model_feed(*host.model, options.initial_screen.data(), options.initial_screen.size());
    keyboard_buffer_reset();
    // Comes before raw mode and before the child starts, so that a fault can already restore the
    // terminal and an early SIGCHLD is caught.
    install_signals();
    bool is_tty = tty_raw_on(options.in_fd);
    std::vector<std::string> environment;
    if (!options.socket_path.empty())
        environment.push_back("CORBISAL_RESIDENT=" + options.socket_path);
    if (!pty_spawn(options.command, is_tty ? &tty_saved_settings() : nullptr, rows, cols,
                   environment, host.child)) {
        // tty_restore may change errno, which the caller is to find as pty_spawn left it.
        int e = errno;
        tty_restore();
        errno = e;
        return -1;
    }
    fcntl(host.child.master, F_SETFL, fcntl(host.child.master, F_GETFL) | O_NONBLOCK);
    if (is_tty) {
        ask_cursor_place();
        tty_key_reports_on();
    }
    host.outer_write_fd = options.out_fd;
    // Opening the terminal by name gives a separate open file description. O_NONBLOCK set on
    // out_fd itself would also reach other processes that share it, such as the shell that started
    // the host. If the open fails, out_fd serves.
    if (const char* name = isatty(options.out_fd) ? ttyname(options.out_fd) : nullptr) {
        int fd = open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0)
            host.outer_write_fd = fd;
    }
    display_attach(host.model.get(), send_outer);
    bios_wait_key_hook = wait_key_from_outer;

    for (;;) {
        if (got_stop_signal || host.outer_gone)
            finish();
        if (got_winch)
            resize_from_outer();
        if (got_child) {
            // Cleared before the look, so that a SIGCHLD arriving during it causes another.
            got_child = 0;
            reap_child(false);
        }
        if (host.child_done)
            finish_after_child();
        if (host.to_master.size() < chunk)
            drain_keyboard_buffer();
        // Room for the input, the inner master, the output, the signal pipe and the listening
        // socket, plus the clients.
        pollfd fds[5 + most_control_clients];
        int count = 0;
        auto add = [&](int fd, short events) {
            fds[count] = {fd, events, 0};
            return count++;
        };
        // When either key queue is full the input is no longer read, and a long paste waits in the
        // terminal. The entry stays in the array with no events, because poll reports a hangup all
        // the same.
        bool want_keys = host.pending.size() < queue_limit && host.router.input.size() < queue_limit;
        int in = add(options.in_fd, want_keys ? POLLIN : 0);
        // Inner output is read only while less than a chunk waits to go out, so a slow outer
        // terminal slows the inner program instead of growing the queue.
        short master_events = (host.to_outer.size() < chunk ? POLLIN : 0) |
                              (host.to_master.size() ? POLLOUT : 0);
        int master = add(host.child.master, master_events);
        int out = add(host.outer_write_fd, host.to_outer.size() ? POLLOUT : 0);
        int sig = add(signal_pipe[0], POLLIN);
        int control = host.options.listen_fd >= 0 ? add(host.options.listen_fd, POLLIN) : -1;
        int first_client = count;
        size_t clients = host.control_clients.size();
        for (const ControlClient& client : host.control_clients)
            add(client.fd, POLLIN);
        bool holding = router_holding(host.router);
        int timeout = holding ? key_wait_ms : -1;
        if (host.awaiting_cursor) {
            int64_t left = host.cursor_deadline_ms - now_ms();
            if (left <= 0) {
                settle_cursor(0, 0);
                continue;
            }
            if (timeout < 0 || left < timeout)
                timeout = static_cast<int>(left);
        }
        if (clients > 0) {
            int64_t until = host.control_clients.front().deadline_ms - now_ms();
            for (const ControlClient& client : host.control_clients)
                until = std::min(until, client.deadline_ms - now_ms());
            // A deadline already past must give 0, since a negative timeout would make poll wait
            // without end.
            until = std::max<int64_t>(until, 0);
            timeout = timeout < 0 ? static_cast<int>(until) : std::min(timeout, static_cast<int>(until));
        }
        int r = poll(fds, static_cast<nfds_t>(count), timeout);
        if (clients > 0)
            expire_control_clients();
        if (r < 0 && errno != EINTR)
            finish();
        // Held keys, such as a lone Esc that might begin a sequence, are released only after the
        // full key wait. A wait cut short by the cursor or a client deadline does not count.
        if (r == 0 && holding && timeout == key_wait_ms) {
            std::string out_bytes;
            router_release(host.router, out_bytes);
            host.pending.append(out_bytes);
            continue;
        }
        if (r <= 0)
            continue;
        if (fds[sig].revents)
            drain_signal_pipe();
        if (fds[in].revents & (POLLIN | POLLHUP | POLLERR)) {
            read_outer_input();
            route_input();
        }
        if (fds[master].revents & POLLOUT) {
            ssize_t n = write(host.child.master, host.to_master.front(), host.to_master.size());
            if (n > 0)
                host.to_master.drop(static_cast<size_t>(n));
        }
        if (fds[master].revents & (POLLIN | POLLHUP | POLLERR))
            relay_inner_output();
        if (fds[out].revents & POLLOUT) {
            size_t n = host.to_outer.size();
            if (host.outer_write_fd == options.out_fd && n > 4096)
                n = 4096; // a blocking descriptor: small writes keep the loop moving
            ssize_t w = write(host.outer_write_fd, host.to_outer.front(), n);
            if (w > 0)
                host.to_outer.drop(static_cast<size_t>(w));
            else if (w < 0 && errno != EINTR && errno != EAGAIN)
                host.outer_gone = true;
        }
        if (fds[out].revents & (POLLERR | POLLHUP))
            host.outer_gone = true;
        // Connections served from the last first, so that dropping one
        // leaves the places of those before it as they were.
        for (size_t i = std::min(clients, host.control_clients.size()); i-- > 0;)
            if (fds[first_client + static_cast<int>(i)].revents && fds[first_client + static_cast<int>(i)].fd == host.control_clients[i].fd)
                serve_control(i);
        // Accepting comes after serving because a new client can push out the oldest and shift the
        // places that fds refers to. listen_fd is looked at again since a REMOVE served just above
        // closes it.
        if (control >= 0 && host.options.listen_fd >= 0 && (fds[control].revents & POLLIN))
            accept_control();
    }
}
