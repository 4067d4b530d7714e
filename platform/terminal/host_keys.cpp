// The way of keys in the resident host: from the outer terminal through
// the key router and the BIOS keyboard buffer to the inner program, the hot
// key running the pop-up, and the keyboard service while it waits.
#include "platform/terminal/host_state.h"

#include <cctype>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "platform/terminal/bios.h"
#include "platform/terminal/text_display.h"

namespace host_internal {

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
    if (host.awaiting_cursor)
        take_cursor_answer();
}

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
    if (host.awaiting_cursor)
        settle_cursor(0, 0);
    // Keys typed before the hot key belong to the inner program.
    drain_keyboard_buffer();
    finish_inner_sequence();
    flush_outer();
    if (host.model->rows < 13 || host.model->cols < 32) {
        send_outer("\a\a");
        return;
    }
    host.options.pop_up();
    display_flush();
}

void ask_cursor_place()
{
    send_outer("\033[6n");
    host.awaiting_cursor = true;
    host.cursor_deadline_ms = now_ms() + cursor_query_ms;
}

// The answer ESC [ row ; col R among the keys read so far.
void take_cursor_answer()
{
    std::string& in = host.router.input;
    for (size_t esc = in.find("\033["); esc != std::string::npos; esc = in.find("\033[", esc + 1)) {
        size_t end = esc + 2;
        int numbers[2] = {0, 0};
        int field = 0;
        while (end < in.size() && field < 2 &&
               (std::isdigit(static_cast<unsigned char>(in[end])) || in[end] == ';')) {
            if (in[end] == ';')
                ++field;
            else
                numbers[field] = numbers[field] * 10 + (in[end] - '0');
            ++end;
        }
        if (field == 1 && end < in.size() && in[end] == 'R' && numbers[0] > 0 && numbers[1] > 0) {
            in.erase(esc, end + 1 - esc);
            settle_cursor(numbers[0], numbers[1]);
            return;
        }
    }
}

} // namespace host_internal
