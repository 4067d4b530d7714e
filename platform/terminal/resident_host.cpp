// The resident host's relay loop.
#include "platform/terminal/resident_host.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/terminal/bios.h"
#include "platform/terminal/control_socket.h"
#include "platform/terminal/key_router.h"
#include "platform/terminal/pty_spawn.h"
#include "platform/terminal/screen_model.h"
#include "platform/terminal/text_display.h"
#include "platform/terminal/tty_mode.h"

namespace {

constexpr size_t chunk = 65536;
constexpr size_t queue_limit = 1 << 20;
constexpr int key_wait_ms = 50;      // an incomplete key report is passed on after this
constexpr int cursor_query_ms = 300; // the outer terminal's answer to ESC [ 6 n

// A queue of bytes written from its front.
struct ByteQueue {
    std::string data;
    size_t start = 0;
    size_t size() const { return data.size() - start; }
    const char *front() const { return data.data() + start; }
    void append(const std::string &bytes) { data += bytes; }
    void drop(size_t n)
    {
        start += n;
        if (start == data.size()) {
            data.clear();
            start = 0;
        } else if (start > chunk && start * 2 > data.size()) {
            data.erase(0, start);
            start = 0;
        }
    }
};

struct Host {
    HostOptions options;
    std::unique_ptr<ScreenModel> model;
    KeyRouter router;
    ByteQueue pending;   // keys for the inner program not yet in the BIOS buffer
    ByteQueue to_master; // keys taken from the BIOS buffer, being written
    ByteQueue to_outer;  // inner output, being written to the outer terminal
    PtyChild child;
    bool removed = false;
    bool child_done = false;
    int child_status = 0;
    bool outer_gone = false;
    int outer_write_fd = -1; // the outer terminal, opened again without blocking
};

Host host;
int signal_pipe[2] = {-1, -1};
volatile sig_atomic_t got_stop_signal = 0;
volatile sig_atomic_t got_winch = 0;

void on_signal(int sig)
{
    int saved = errno;
    if (sig == SIGWINCH)
        got_winch = 1;
    else if (sig != SIGCHLD)
        got_stop_signal = sig;
    char c = 0;
    if (write(signal_pipe[1], &c, 1) < 0) {
    }
    errno = saved;
}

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

void drain_signal_pipe()
{
    char buffer[64];
    while (read(signal_pipe[0], buffer, sizeof buffer) > 0) {
    }
}

void write_all(int fd, const char *bytes, size_t length)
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

void flush_outer()
{
    write_all(host.options.out_fd, host.to_outer.front(), host.to_outer.size());
    host.to_outer.drop(host.to_outer.size());
}

// Keys go into the BIOS buffer at its tail and leave it at its head for the
// inner program, as the inner program can take them.
void fill_keyboard_buffer()
{
    size_t taken = 0;
    while (taken < host.pending.size() &&
           keyboard_buffer_put(bios_key_for_byte(static_cast<uint8_t>(host.pending.front()[taken]))))
        ++taken;
    host.pending.drop(taken);
}

void drain_keyboard_buffer()
{
    std::string bytes;
    for (;;) {
        fill_keyboard_buffer();
        uint16_t key;
        if (!keyboard_buffer_get(key))
            break;
        bytes += static_cast<char>(key & 0xFF);
        if (bytes.size() >= chunk)
            break;
    }
    host.to_master.append(bytes);
}

void follow_inner_key_modes()
{
    InnerKeyModes &modes = host.model->key_modes;
    if (!modes.modes_changed)
        return;
    modes.modes_changed = false;
    tty_set_inner_kitty_entries(modes.kitty_depth);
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
    for (; modes.kitty_over_pops > 0; --modes.kitty_over_pops)
        host.to_outer.append("\033[>1u");
}

void resize_from_outer()
{
    got_winch = 0;
    int rows, cols;
    if (!tty_size(host.options.out_fd, rows, cols) && !tty_size(host.options.in_fd, rows, cols))
        return;
    model_resize(*host.model, rows, cols);
    pty_set_size(host.child.master, rows, cols);
}

int status_code(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}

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

void stop_listening()
{
    if (host.options.listen_fd >= 0) {
        close(host.options.listen_fd);
        host.options.listen_fd = -1;
        unlink(host.options.socket_path.c_str());
    }
}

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
    flush_outer();
    tty_key_reports_off();
}

void answer_control()
{
    int fd = control_accept(host.options.listen_fd, getuid());
    if (fd < 0)
        return;
    std::string request;
    if (control_read_line(fd, request, 500)) {
        const char *answer = "?";
        if (request == control_request_id) {
            answer = host.options.resident_id.c_str();
        } else if (request == control_request_remove) {
            // Removed before the answer goes out: whoever hears it finds no copy.
            become_plain_relay();
            answer = "0";
        }
        char line[64];
        int length = std::snprintf(line, sizeof line, "%s\n", answer);
        if (length > 0)
            send(fd, line, std::min<size_t>(static_cast<size_t>(length), sizeof line - 1), MSG_NOSIGNAL);
    }
    close(fd);
}

void read_outer_input()
{
    char buffer[chunk];
    ssize_t n = read(host.options.in_fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        host.outer_gone = true;
        return;
    }
    router_feed(host.router, buffer, static_cast<size_t>(n));
}

void run_pop_up();

void route_input()
{
    std::string out;
    while (router_route(host.router, out)) {
        host.pending.append(out);
        out.clear();
        run_pop_up();
    }
    host.pending.append(out);
}

// The BIOS keyboard service while the pop-up waits: the next whole key from
// the outer terminal; keys after it go into the BIOS buffer.
uint16_t wait_key_from_outer()
{
    for (;;) {
        uint16_t key;
        if (keyboard_buffer_get(key))
            return key;
        std::string bytes;
        bool hot = false;
        if (router_take_key(host.router, bytes, hot, false)) {
            uint16_t code = 0;
            if (!hot && bytes.size() == 1)
                code = bios_key_for_byte(static_cast<uint8_t>(bytes[0]));
            std::string out;
            router_route(host.router, out);
            host.pending.append(out);
            fill_keyboard_buffer();
            return code;
        }
        if (got_stop_signal || host.outer_gone)
            finish();
        if (got_winch)
            resize_from_outer();
        pollfd fds[2] = {{host.options.in_fd, POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
        int r = poll(fds, 2, router_holding(host.router) ? key_wait_ms : -1);
        if (r == 0 && router_holding(host.router)) {
            router_take_key(host.router, bytes, hot, true);
            return bytes.size() == 1 ? bios_key_for_byte(static_cast<uint8_t>(bytes[0])) : 0;
        }
        if (fds[1].revents)
            drain_signal_pipe();
        if (fds[0].revents)
            read_outer_input();
    }
}

void run_pop_up()
{
    if (!host.options.pop_up || host.removed)
        return;
    // Keys typed before the hot key belong to the inner program.
    drain_keyboard_buffer();
    flush_outer();
    if (host.model->rows < 13 || host.model->cols < 32) {
        send_outer("\a\a");
        return;
    }
    host.options.pop_up();
    display_flush();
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
        model_feed(*host.model, buffer, static_cast<size_t>(n));
        host.to_outer.data.append(buffer, static_cast<size_t>(n));
    }
    finish();
}

void relay_inner_output()
{
    // As much as is there at once, so that long output reaches the model in
    // large pieces.
    static char buffer[4 * chunk];
    size_t got = 0;
    while (got < sizeof buffer) {
        ssize_t n = read(host.child.master, buffer + got, sizeof buffer - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;
        if (got > 0)
            break;
        // Every writer of the inner terminal is gone.
        reap_child(true);
        finish();
    }
    if (got == 0)
        return;
    model_feed(*host.model, buffer, got);
    host.to_outer.data.append(buffer, got);
    follow_inner_key_modes();
}

// Reads the outer terminal's cursor position so the model starts where the
// outer cursor stands; other bytes read meanwhile are keys.
void place_model_cursor()
{
    send_outer("\033[6n");
    std::string got;
    for (int waited = 0; waited < cursor_query_ms; waited += 10) {
        pollfd p{host.options.in_fd, POLLIN, 0};
        if (poll(&p, 1, 10) > 0) {
            char buffer[256];
            ssize_t n = read(host.options.in_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, static_cast<size_t>(n));
        }
        size_t esc = got.find("\033[");
        while (esc != std::string::npos) {
            size_t end = esc + 2;
            while (end < got.size() && (std::isdigit(static_cast<unsigned char>(got[end])) || got[end] == ';'))
                ++end;
            if (end < got.size() && got[end] == 'R') {
                std::string place = "\033[" + got.substr(esc + 2, end - esc - 2) + "H";
                model_feed(*host.model, place.data(), place.size());
                got.erase(esc, end + 1 - esc);
                router_feed(host.router, got.data(), got.size());
                return;
            }
            esc = got.find("\033[", esc + 1);
        }
    }
    router_feed(host.router, got.data(), got.size());
}

} // namespace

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

int host_run(const HostOptions &options)
{
    host.options = options;
    host.router.inside_tmux = options.inside_tmux;
    host.router.hot_key = options.hot_key;
    int rows = 25, cols = 80;
    if (!tty_size(options.out_fd, rows, cols))
        tty_size(options.in_fd, rows, cols);
    host.model = std::make_unique<ScreenModel>(rows, cols);
    model_feed(*host.model, options.initial_screen.data(), options.initial_screen.size());
    keyboard_buffer_reset();
    install_signals();
    bool is_tty = tty_raw_on(options.in_fd);
    std::vector<std::string> environment;
    if (!options.socket_path.empty())
        environment.push_back("CORBISAL_RESIDENT=" + options.socket_path);
    if (!pty_spawn(options.command, is_tty ? &tty_saved_settings() : nullptr, rows, cols,
                   environment, host.child)) {
        int e = errno;
        tty_restore();
        errno = e;
        return -1;
    }
    fcntl(host.child.master, F_SETFL, fcntl(host.child.master, F_GETFL) | O_NONBLOCK);
    if (is_tty) {
        place_model_cursor();
        tty_key_reports_on();
    }
    host.outer_write_fd = options.out_fd;
    if (const char *name = isatty(options.out_fd) ? ttyname(options.out_fd) : nullptr) {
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
        reap_child(false);
        if (host.child_done)
            finish_after_child();
        if (host.to_master.size() < chunk)
            drain_keyboard_buffer();
        pollfd fds[5];
        int count = 0;
        auto add = [&](int fd, short events) {
            fds[count] = {fd, events, 0};
            return count++;
        };
        bool want_keys = host.pending.size() < queue_limit && host.router.input.size() < queue_limit;
        int in = add(options.in_fd, want_keys ? POLLIN : 0);
        short master_events = (host.to_outer.size() < queue_limit ? POLLIN : 0) |
                              (host.to_master.size() ? POLLOUT : 0);
        int master = add(host.child.master, master_events);
        int out = add(host.outer_write_fd, host.to_outer.size() ? POLLOUT : 0);
        int sig = add(signal_pipe[0], POLLIN);
        int control = host.options.listen_fd >= 0 ? add(host.options.listen_fd, POLLIN) : -1;
        int r = poll(fds, static_cast<nfds_t>(count), router_holding(host.router) ? key_wait_ms : -1);
        if (r < 0 && errno != EINTR)
            finish();
        if (r == 0 && router_holding(host.router)) {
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
        if (control >= 0 && (fds[control].revents & POLLIN))
            answer_control();
    }
}
