// The second hot key: a key that every terminal sends as a sequence of its
// own, named as `xdotool key` names it (F12, ctrl+alt+c), and the bytes it
// arrives as in each reporting mode.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/key_decode.h"

struct SecondHotKey {
    std::string name;                   // as the help shows it: "F12", "Ctrl-Alt-C"
    std::vector<std::string> sequences; // the legacy forms, each starting with ESC
    uint32_t code = 0;                  // extended forms: the letter or digit; 0 for none
    int modifiers = 0;                  // key_shift, key_alt, key_ctrl bits
};

constexpr const char* default_second_hot_key = "F12";

// Reads "F1" to "F12" with any of shift, ctrl, alt, or a letter or digit
// with alt (and ctrl, shift), joined by '+', in any case. False with a
// reason when the text names no key that can serve.
bool parse_hot_key_name(const std::string& text, SecondHotKey& key, std::string& reason);

// Looks for one of the key's sequences at the start of bytes: done (taken
// set), need_more (the bytes begin one), invalid (none).
KeyDecode match_second_hot_key(const SecondHotKey& key, const char* bytes, size_t length, size_t& taken);

// True for the key's extended forms (modifyOtherKeys, kitty).
bool is_second_hot_key(const SecondHotKey& key, const ExtendedKey& extended);

// The kinds of terminal that differ in which keys reach a program.
enum class TerminalKind {
    tmux,   // inside tmux (TMUX)
    screen, // inside GNU screen (STY, or TERM screen* outside tmux)
    vte,    // a VTE terminal: GNOME Terminal, xfce4-terminal, lxterminal, sakura (VTE_VERSION)
    kitty,  // kitty (KITTY_WINDOW_ID, TERM xterm-kitty) or one that answers its keyboard protocol
    xterm,  // xterm itself (XTERM_VERSION)
    other,
};

struct TerminalFound {
    TerminalKind kind = TerminalKind::other;
    bool modify_other_keys = false; // the terminal answered xterm's XTQMODKEYS query
};

// Reads an environment variable; null when unset.
using EnvironmentLookup = const char* (*)(const char* name);

// The terminal found from the environment (TMUX, STY, TERM, VTE_VERSION,
// TERM_PROGRAM, KITTY_WINDOW_ID, XTERM_VERSION), outermost multiplexer
// first, and from what it answered to the key-reporting queries.
TerminalFound find_terminal(EnvironmentLookup lookup, bool kitty_answered, bool modify_other_keys_answered);

// "tmux", "GNU screen", "a VTE terminal", ...
const char* terminal_kind_name(TerminalKind kind);

// Empty when the key reaches the host in that terminal; else why it
// cannot. Function keys arrive everywhere. Alt with a letter or digit
// arrives as ESC and the character only where the terminal sends it so:
// xterm sends it as another character unless modifyOtherKeys reports it
// (which tmux and screen do not pass on), and tmux drops Ctrl-Alt.
std::string why_hot_key_cannot_arrive(const SecondHotKey& key, const TerminalFound& terminal);
