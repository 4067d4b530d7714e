// The outer terminal told by its names: a table of TERM families, then the
// variables terminals set for the programs they run.
#include "platform/tty/terminal_clues.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace {

struct Known {
    const char* name;     // a TERM name, or its start when it ends in '*'
    Clue key_reports, kitty_graphics, sixel;
};

constexpr Clue no = Clue::no, yes = Clue::yes, ask = Clue::ask;

// TERM families; the first that matches counts. Names many terminals use
// (xterm-256color, screen, vt100) leave everything to ask.
constexpr Known term_families[] = {
    {"xterm-kitty", yes, yes, no},
    {"xterm-ghostty", yes, yes, no},
    {"foot*", yes, no, yes},
    {"wezterm", yes, yes, yes},
    {"linux", no, no, no},
    {"mlterm*", ask, no, yes},
    {"alacritty*", ask, no, no},
    {"rxvt*", no, no, no},
    {"st-*", ask, no, no},
    {"xterm*", ask, ask, ask},
    {"tmux*", ask, ask, ask},
    {"screen*", ask, ask, ask},
};

// Variables a terminal sets for what runs in it, and what they tell; a
// variable names its terminal only when TERM is that terminal's or a
// generic xterm one (an inherited one of another terminal then disagrees).
struct Marker {
    const char* variable;
    const char* value; // the value it must have; nullptr for any
    const char* terminal;
    Clue key_reports, kitty_graphics, sixel;
};

constexpr Marker markers[] = {
    {"KITTY_WINDOW_ID", nullptr, "kitty", yes, yes, no},
    {"TERM_PROGRAM", "WezTerm", "wezterm", yes, yes, yes},
    {"WEZTERM_EXECUTABLE", nullptr, "wezterm", yes, yes, yes},
    {"TERM_PROGRAM", "ghostty", "ghostty", yes, yes, no},
    {"XTERM_VERSION", nullptr, "xterm", yes, no, ask},
    {"VTE_VERSION", nullptr, "vte", no, no, ask},
    {"KONSOLE_VERSION", nullptr, "konsole", ask, ask, ask},
    {"TERM_PROGRAM", "Apple_Terminal", "apple", no, no, no},
    {"TERM_PROGRAM", "iTerm.app", "iterm", ask, ask, ask},
    {"TERM_PROGRAM", "vscode", "vscode", ask, no, ask},
};

const char* env_value(char** envp, const char* name)
{
    size_t length = std::strlen(name);
    for (char** e = envp; e && *e; ++e)
        if (std::strncmp(*e, name, length) == 0 && (*e)[length] == '=')
            return *e + length + 1;
    return nullptr;
}

bool matches(const char* pattern, std::string_view term)
{
    std::string_view p = pattern;
    if (!p.empty() && p.back() == '*')
        return term.substr(0, p.size() - 1) == p.substr(0, p.size() - 1);
    return term == p;
}

const Known* family_of(std::string_view term)
{
    for (const Known& k : term_families)
        if (matches(k.name, term))
            return &k;
    return nullptr;
}

bool exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

bool in_folder(const std::string& dir, const std::string& term)
{
    if (dir.empty())
        return false;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
    return exists(dir + "/" + term[0] + "/" + term) || exists(dir + "/" + hex + "/" + term);
}

} // namespace

bool terminfo_has(const std::string& term)
{
    if (term.empty() || term[0] == '.' || term.find('/') != std::string::npos)
        return false;
    const char* folders[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo", "/usr/lib/terminfo"};
    if (const char* own = std::getenv("TERMINFO"); own && in_folder(own, term))
        return true;
    if (const char* home = std::getenv("HOME"); home && in_folder(std::string(home) + "/.terminfo", term))
        return true;
    if (const char* dirs = std::getenv("TERMINFO_DIRS")) {
        std::string_view list = dirs;
        for (size_t start = 0; start <= list.size();) {
            size_t end = list.find(':', start);
            if (end == std::string_view::npos)
                end = list.size();
            if (in_folder(std::string(list.substr(start, end - start)), term))
                return true;
            start = end + 1;
        }
    }
    for (const char* folder : folders)
        if (in_folder(folder, term))
            return true;
    return false;
}

TerminalClues terminal_clues(char** envp, TerminfoLookup known)
{
    TerminalClues c;
    const char* term_value = env_value(envp, "TERM");
    std::string term = term_value ? term_value : "";
    const Known* family = family_of(term);
    if (term.empty() || term == "dumb" || (!family && !known(term))) {
        c.plain = true;
        c.key_reports = c.kitty_graphics = c.sixel = Clue::no;
        return c;
    }
    if (family) {
        c.key_reports = family->key_reports;
        c.kitty_graphics = family->kitty_graphics;
        c.sixel = family->sixel;
    }
    // The markers: when they name one terminal, it is that one; two that
    // disagree tell nothing.
    const Marker* found = nullptr;
    bool disagree = false;
    bool generic = matches("xterm*", term) && !matches("xterm-kitty", term) && !matches("xterm-ghostty", term);
    for (const Marker& m : markers) {
        const char* value = env_value(envp, m.variable);
        if (!value || (m.value && std::strcmp(value, m.value) != 0))
            continue;
        if (std::strcmp(m.terminal, "vte") == 0)
            c.vte = true;
        if (found && std::strcmp(found->terminal, m.terminal) != 0)
            disagree = true;
        found = found ? found : &m;
    }
    if (found && !disagree && (generic || term.find(found->terminal) != std::string::npos)) {
        c.key_reports = found->key_reports;
        c.kitty_graphics = found->kitty_graphics;
        c.sixel = found->sixel;
    }
    // tmux answers for the terminal around it, and hands Shift+Ctrl+M on as
    // a plain carriage return.
    const char* program = env_value(envp, "TERM_PROGRAM");
    if (env_value(envp, "TMUX") || (program && std::strcmp(program, "tmux") == 0)) {
        c.tmux = true;
        c.key_reports = Clue::no;
        c.kitty_graphics = Clue::no;
        c.sixel = Clue::ask;
    }
    return c;
}

bool terminal_is_plain(char** envp, TerminfoLookup known)
{
    return terminal_clues(envp, known).plain;
}
