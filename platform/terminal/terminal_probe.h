// Asking the outer terminal how it reports keys (the kitty keyboard
// protocol's query, XTQMODKEYS, and the primary device attributes, which
// every terminal answers last), so that the help can name a hot key that
// works in it.
#pragma once
#include <string>

struct TerminalReport {
    bool answered = false;          // the device attributes came back
    bool kitty = false;             // CSI ? flags u: the kitty keyboard protocol
    bool modify_other_keys = false; // CSI > 4 ; n m: xterm's modifyOtherKeys
    std::string typed;              // other bytes read meanwhile: keys for the shell
};

// The queries, as sent.
constexpr const char* terminal_queries = "\033[?u\033[?4m\033[c";

// Takes the replies out of bytes read from the terminal; true once the
// device attributes reply was seen.
bool read_terminal_replies(const std::string& bytes, TerminalReport& report);

// Sends the queries on out_fd and reads in_fd (a terminal, made raw for the
// while) until the device attributes come back or timeout_ms pass.
TerminalReport probe_terminal(int in_fd, int out_fd, int timeout_ms);

// Whether Ctrl+Shift+M reaches the host as a key of its own: never inside
// tmux (which hands it on as a carriage return) or in a VTE terminal;
// otherwise when the terminal answered for one of the two key protocols.
// The environment's TMUX and VTE_VERSION are passed in.
bool tells_ctrl_shift_m(const TerminalReport& report, bool inside_tmux, bool vte);
