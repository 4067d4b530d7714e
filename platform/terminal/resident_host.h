// The resident host: the user's shell on a new pseudo-terminal, bytes
// relayed both ways through the screen model and the BIOS keyboard buffer,
// the hot key calling the pop-up, and the control socket answered.
#pragma once
#include <string>
#include <vector>

#include "platform/terminal/hot_key.h"
#include "platform/terminal/key_decode.h"

struct HostOptions {
    int in_fd = 0;  // the outer terminal
    int out_fd = 1;
    std::vector<std::string> command; // the inner program and its arguments
    std::string socket_path;          // the control socket; empty for none
    int listen_fd = -1;               // listening on socket_path
    std::string socket_dir_to_remove; // made for this host: removed at the end
    std::string resident_id;          // answered to "ID"
    void (*pop_up)() = nullptr;       // called for each hot key
    bool inside_tmux = false;
    // The outer terminal is dumb or unknown: it is not asked where its
    // cursor stands, and no key reports are switched on.
    bool plain_terminal = false;
    HotKey hot_key;
    SecondHotKey second_hot_key;
    std::string typed_ahead; // keys read before the host started
    // What the outer terminal shows already (written before the host
    // started), for the screen model to begin with.
    std::string initial_screen;
};

// The terminal's hot key for a BIOS shift mask (Left or Right Shift 0x03,
// Ctrl 0x04, Alt 0x08; terminals do not tell left from right) and the scan
// code of a letter key.
HotKey hot_key_for(uint16_t shift_mask, uint8_t scan_code);

// Runs until the inner program ends (or SIGHUP, SIGTERM or SIGINT reach
// the host); the outer terminal is restored and the inner program's exit
// status returned (128 + signal when it was killed). -1 with errno when the
// inner program could not be started.
int host_run(const HostOptions& options);

// The control requests and their answers.
constexpr const char* control_request_id = "ID";
constexpr const char* control_request_remove = "REMOVE";
