// Inside the resident host: its program-wide state and the operations its
// two halves (the relay loop, the way of keys) share.
#pragma once
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_router.h"
#include "platform/terminal/pty_spawn.h"
#include "platform/terminal/resident_host.h"
#include "platform/terminal/screen_model.h"

namespace host_internal {

constexpr size_t chunk = 65536;
constexpr size_t queue_limit = 1 << 20;
constexpr int key_wait_ms = 50;      // an incomplete key report is passed on after this
constexpr int sequence_wait_ms = 200; // for the end of a sequence the inner program is writing
constexpr int cursor_query_ms = 500; // the outer terminal's answer to ESC [ 6 n is awaited so long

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

// A control connection being read, never waited on: its request line as
// far as it came, and when it is given up.
struct ControlClient {
    int fd = -1;
    std::string line;
    int64_t deadline_ms = 0;
};
constexpr size_t most_control_clients = 16;
constexpr int control_request_ms = 1000;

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
    std::vector<ControlClient> control_clients;
    // Until the outer terminal tells where its cursor stood at the start,
    // the inner output is relayed at once but kept back from the model.
    bool awaiting_cursor = false;
    int64_t cursor_deadline_ms = 0;
    std::string model_backlog;
    std::string inner_tail; // the last bytes relayed, for a character cut short
};

extern Host host;
extern int signal_pipe[2];
extern volatile sig_atomic_t got_stop_signal;
extern volatile sig_atomic_t got_winch;

// The relay (resident_host.cpp).
void drain_signal_pipe();
void send_outer(std::string_view bytes);
void flush_outer();
void resize_from_outer();
[[noreturn]] void finish();
int64_t now_ms();
// Inner output into the screen model (held back while the cursor's place
// is awaited).
void feed_model(const char* bytes, size_t length);
// The cursor's place known (or given up: row 0 means not known): the model
// starts there and takes the output held back.
void settle_cursor(int row, int col);
// Reads the inner output on to the end of the control sequence or UTF-8
// character it is in the middle of (for a while at most), so that drawing
// does not land inside it.
void finish_inner_sequence();

// The way of keys (host_keys.cpp).
void fill_keyboard_buffer();
void drain_keyboard_buffer();
void read_outer_input();
void route_input();
uint16_t wait_key_from_outer();
void run_pop_up();
// Asks the outer terminal where its cursor stands; the answer is taken out
// of the keys when it comes.
void ask_cursor_place();
void take_cursor_answer();

} // namespace host_internal
