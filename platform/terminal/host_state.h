// Inside the resident host: what its three directions of data (outer_input,
// inner_output, control_server) share, and the table host_run polls them by.
#pragma once
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/terminal/pty_spawn.h"
#include "platform/terminal/resident_host.h"

namespace host_internal {

constexpr size_t chunk = 65536;
constexpr size_t queue_limit = 1 << 20;

// A queue of bytes written from its front.
struct ByteQueue {
    std::string data;
    size_t start = 0;
    size_t size() const { return data.size() - start; }
    const char* front() const { return data.data() + start; }
    void append(const std::string& bytes) { data += bytes; }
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

// What every direction reads: the options, the inner program, and how the
// host stands.
struct HostCommon {
    HostOptions options;
    PtyChild child;
    bool removed = false;    // the resident copy was removed: a plain relay from now on
    bool outer_gone = false; // the outer terminal hung up or cannot be written
};
extern HostCommon common;

// One descriptor to poll: the events wanted and who handles what comes
// (arg tells one control connection from another). A descriptor may be in
// the table twice, for reading and for writing.
struct Watch {
    int fd;
    short events;
    void (*handler)(int fd, short revents, size_t arg);
    size_t arg = 0;
};

constexpr size_t most_control_clients = 16;

struct WatchTable {
    Watch watches[8 + most_control_clients];
    size_t count = 0;
    void add(const Watch& w) { watches[count++] = w; }
};

// The host itself (resident_host.cpp): signals, the inner program's end,
// and every way out.
extern volatile sig_atomic_t got_stop_signal;
int64_t now_ms();
int signal_fd();
void drain_signal_pipe();
// Ends the host on a stop signal or a gone terminal; follows a resize.
void take_signals();
void resize_from_outer();
// The inner program's end noted (waited for a while when wait_for_it).
void reap_child(bool wait_for_it);
[[noreturn]] void finish();
// From now on a plain relay: no hot key, keys passed on as they come, the
// control socket gone.
void become_plain_relay();

} // namespace host_internal
