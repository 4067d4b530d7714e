// The way of keys in the resident host: from the outer terminal through
// the key router and the BIOS keyboard buffer to the inner program, the
// outer terminal's answer about its cursor taken out on the way, the hot
// key running the pop-up, and the keyboard service while it waits.
#include "platform/terminal/outer_input.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "platform/terminal/bios.h"
#include "platform/terminal/inner_output.h"
#include "platform/terminal/key_router.h"
#include "platform/terminal/text_display.h"
#include "platform/tty/reply_scanner.h"

namespace host_internal {

namespace {

constexpr int key_wait_ms = 50;      // an incomplete key report is passed on after this
constexpr int cursor_query_ms = 500; // the outer terminal's answer to ESC [ 6 n is awaited so long

KeyRouter router;
ByteQueue pending;   // keys for the inner program not yet in the BIOS buffer
ByteQueue to_master; // keys taken from the BIOS buffer, being written
bool awaiting_cursor = false;
int64_t cursor_deadline_ms = 0;
int64_t release_at_ms = -1; // when held bytes are passed on, if nothing comes first

// Keys go into the BIOS buffer at its tail and leave it at its head for the
// inner program, as the inner program can take them.
void fill_keyboard_buffer()
{
    size_t taken = 0;
    while (taken < pending.size() &&
           keyboard_buffer_put(bios_key_for_byte(static_cast<uint8_t>(pending.front()[taken]))))
        ++taken;
    pending.drop(taken);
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
    to_master.append(bytes);
}

// The answer ESC [ row ; col R among the keys read so far.
void take_cursor_answer()
{
    std::string& in = router.input;
    for (size_t esc = in.find('\033'); esc != std::string::npos; esc = in.find('\033', esc + 1)) {
        ReplyScanResult r = scan_reply(in.data() + esc, in.size() - esc);
        if (r.outcome != ReplyScan::done)
            continue;
        std::vector<int> n = reply_numbers(r.reply.params);
        if (r.reply.kind == '[' && r.reply.leader == 0 && r.reply.final == 'R' && r.reply.intermediates.empty() &&
            n.size() == 2 && n[0] > 0 && n[1] > 0) {
            in.erase(esc, r.length);
            settle_cursor(n[0], n[1]);
            awaiting_cursor = false;
            return;
        }
    }
}

void read_outer_input()
{
    char buffer[chunk];
    ssize_t n = read(common.options.in_fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        common.outer_gone = true;
        return;
    }
    router_feed(router, buffer, static_cast<size_t>(n));
    if (awaiting_cursor)
        take_cursor_answer();
}

void give_up_cursor()
{
    if (awaiting_cursor) {
        awaiting_cursor = false;
        settle_cursor(0, 0);
    }
}

void run_pop_up()
{
    if (!common.options.pop_up || common.removed)
        return;
    give_up_cursor();
    // Keys typed before the hot key belong to the inner program.
    drain_keyboard_buffer();
    finish_inner_sequence();
    flush_outer();
    if (inner_model().rows < 13 || inner_model().cols < 32) {
        send_outer("\a\a");
        return;
    }
    common.options.pop_up();
    display_flush();
}

void route_input()
{
    std::string out;
    while (router_route(router, out)) {
        pending.append(out);
        out.clear();
        run_pop_up();
    }
    pending.append(out);
}

void on_outer_readable(int, short revents, size_t)
{
    if (!(revents & (POLLIN | POLLHUP | POLLERR)))
        return;
    read_outer_input();
    route_input();
}

void on_inner_writable(int, short revents, size_t)
{
    if (!(revents & POLLOUT))
        return;
    ssize_t n = write(common.child.master, to_master.front(), to_master.size());
    if (n > 0)
        to_master.drop(static_cast<size_t>(n));
}

} // namespace

void outer_input_start()
{
    const HostOptions& o = common.options;
    router.inside_tmux = o.inside_tmux;
    router.hot_key = o.hot_key;
    router.second = o.second_hot_key;
    router_feed(router, o.typed_ahead.data(), o.typed_ahead.size());
}

void outer_input_before_poll(int64_t now)
{
    if (to_master.size() < chunk)
        drain_keyboard_buffer();
    if (awaiting_cursor && now >= cursor_deadline_ms)
        give_up_cursor();
}

void outer_input_watch(WatchTable& table)
{
    bool want_keys = pending.size() < queue_limit && router.input.size() < queue_limit;
    table.add({common.options.in_fd, static_cast<short>(want_keys ? POLLIN : 0), on_outer_readable});
    table.add({common.child.master, static_cast<short>(to_master.size() ? POLLOUT : 0), on_inner_writable});
}

int64_t outer_input_deadline(int64_t now)
{
    release_at_ms = router_holding(router) ? now + key_wait_ms : -1;
    int64_t until = release_at_ms;
    if (awaiting_cursor && (until < 0 || cursor_deadline_ms < until))
        until = cursor_deadline_ms;
    return until;
}

void outer_input_on_time(int64_t now)
{
    if (release_at_ms >= 0 && now >= release_at_ms && router_holding(router)) {
        std::string out;
        router_release(router, out);
        pending.append(out);
    }
}

void outer_input_convert_keys(bool convert)
{
    router.convert = convert;
}

void outer_input_become_plain()
{
    router.hot_key_live = false;
    router.convert = false;
    std::string rest;
    router_release(router, rest);
    pending.append(rest);
}

void ask_cursor_place()
{
    send_outer("\033[6n");
    hold_model();
    awaiting_cursor = true;
    cursor_deadline_ms = now_ms() + cursor_query_ms;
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
        if (router_take_key(router, bytes, hot, false)) {
            uint16_t code = 0;
            if (!hot && bytes.size() == 1)
                code = bios_key_for_byte(static_cast<uint8_t>(bytes[0]));
            std::string out;
            router_route(router, out);
            pending.append(out);
            fill_keyboard_buffer();
            return code;
        }
        take_signals();
        pollfd fds[2] = {{common.options.in_fd, POLLIN, 0}, {signal_fd(), POLLIN, 0}};
        int r = poll(fds, 2, router_holding(router) ? key_wait_ms : -1);
        if (r == 0 && router_holding(router)) {
            router_take_key(router, bytes, hot, true);
            return bytes.size() == 1 ? bios_key_for_byte(static_cast<uint8_t>(bytes[0])) : 0;
        }
        if (fds[1].revents)
            drain_signal_pipe();
        if (fds[0].revents)
            read_outer_input();
    }
}

} // namespace host_internal
