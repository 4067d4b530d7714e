// What the outer terminal is, told by its environment (TERM, TERM_PROGRAM,
// TMUX, VTE_VERSION, KITTY_WINDOW_ID and the like) before anything is asked:
// whether it takes escape sequences at all, and for each thing a program
// wants to know, yes, no, or ask (the names leave a doubt).
#pragma once
#include <cstdint>
#include <string>

enum class Clue : uint8_t { no, yes, ask };

struct TerminalClues {
    bool plain = false;           // dumb, unset or unknown: no escape sequences at all
    bool tmux = false;            // inside tmux (which answers for the terminal)
    bool vte = false;             // a VTE terminal
    Clue key_reports = Clue::ask; // Shift+Ctrl+M reported apart from Enter (kitty keys or modifyOtherKeys)
    Clue kitty_graphics = Clue::ask;
    Clue sixel = Clue::ask;
};

// Whether the terminal description database holds an entry for a TERM
// name; tests put a table of their own in its place.
using TerminfoLookup = bool (*)(const std::string& term);
bool terminfo_has(const std::string& term);
// The compiled terminfo entry of that name: its path, searched for as the
// terminal library searches (TERMINFO, ~/.terminfo, TERMINFO_DIRS, then the
// system's folders), or empty when there is none.
std::string terminfo_file(const std::string& term);

// The clues in envp (a null-ended environment as in main's third argument).
TerminalClues terminal_clues(char** envp, TerminfoLookup known = terminfo_has);

// True where TERM is dumb, unset or unknown: such a terminal gets plain
// text, and is never asked anything (it would not answer).
bool terminal_is_plain(char** envp, TerminfoLookup known = terminfo_has);

// The longest wait for a terminal's answers: the last question (the device
// attributes, which every terminal answers) ends it as soon as its answer
// comes; a slow line (a remote login with a round trip of a few hundred
// milliseconds) is still heard.
constexpr int terminal_answer_ms = 1000;
