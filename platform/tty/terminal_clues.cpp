// The outer terminal told by its names: a table of TERM families, then the
// variables terminals set for the programs they run.
#include "platform/tty/terminal_clues.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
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

// A family that names one terminal of its own (not a generic xterm one).
bool family_is_own(const Known* family)
{
    return family && std::strcmp(family->name, "xterm*") != 0;
}

void tell(TerminalClues& c, Clue key_reports, Clue kitty_graphics, Clue sixel)
{
    c.key_reports = key_reports;
    c.kitty_graphics = kitty_graphics;
    c.sixel = sixel;
}

// The terminal the markers in envp name; none when two disagree.
const Marker* marker_in(char** envp)
{
    const Marker* found = nullptr;
    for (const Marker& m : markers) {
        const char* value = env_value(envp, m.variable);
        if (!value || (m.value && std::strcmp(value, m.value) != 0))
            continue;
        if (found && std::strcmp(found->terminal, m.terminal) != 0)
            return nullptr;
        found = found ? found : &m;
    }
    return found;
}

// The entry's path in one terminfo folder (by first letter, or by its hex
// code), or empty.
std::string in_folder(const std::string& dir, const std::string& term)
{
    if (dir.empty())
        return {};
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
    for (const std::string& path : {dir + "/" + term[0] + "/" + term, dir + "/" + hex + "/" + term})
        if (access(path.c_str(), F_OK) == 0)
            return path;
    return {};
}

} // namespace

std::string terminfo_file(const std::string& term)
{
    if (term.empty() || term[0] == '.' || term.find('/') != std::string::npos)
        return {};
    std::vector<std::string> folders;
    if (const char* own = std::getenv("TERMINFO"))
        folders.push_back(own);
    if (const char* home = std::getenv("HOME"))
        folders.push_back(std::string(home) + "/.terminfo");
    if (const char* dirs = std::getenv("TERMINFO_DIRS")) {
        std::string_view list = dirs;
        for (size_t start = 0; start <= list.size();) {
            size_t end = list.find(':', start);
            if (end == std::string_view::npos)
                end = list.size();
            folders.emplace_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    for (const char* folder : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo", "/usr/lib/terminfo"})
        folders.push_back(folder);
    for (const std::string& folder : folders)
        if (std::string path = in_folder(folder, term); !path.empty())
            return path;
    return {};
}

bool terminfo_has(const std::string& term) { return !terminfo_file(term).empty(); }

TerminalClues terminal_clues(char** envp, TerminfoLookup known)
{
    TerminalClues c;
    const char* term_value = env_value(envp, "TERM");
    const std::string term = term_value ? term_value : "";
    const Known* family = family_of(term);
    if (term.empty() || term == "dumb" || (!family && !known(term))) {
        c.plain = true;
        c.key_reports = c.kitty_graphics = c.sixel = Clue::no;
        return c;
    }
    if (family)
        tell(c, family->key_reports, family->kitty_graphics, family->sixel);
    c.vte = env_value(envp, "VTE_VERSION") != nullptr;
    const bool generic = matches("xterm*", term) && !family_is_own(family);
    if (const Marker* m = marker_in(envp); m && (generic || term.find(m->terminal) != std::string::npos))
        tell(c, m->key_reports, m->kitty_graphics, m->sixel);
    // tmux answers for the terminal around it, and hands Shift+Ctrl+M on as
    // a plain carriage return.
    const char* program = env_value(envp, "TERM_PROGRAM");
    if (env_value(envp, "TMUX") || (program && std::strcmp(program, "tmux") == 0)) {
        c.tmux = true;
        tell(c, Clue::no, Clue::no, Clue::ask);
    }
    return c;
}

bool terminal_is_plain(char** envp, TerminfoLookup known)
{
    return terminal_clues(envp, known).plain;
}
