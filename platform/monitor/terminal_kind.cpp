// The terminal judged by its name: the terminfo database (compiled entries,
// read directly: only the colour count is wanted) and a table of families.
#include "platform/monitor/terminal_kind.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/tty/terminal_clues.h"

namespace {

struct Family {
    const char* prefix;
    bool colours;
};

// Colours of the families a terminal with no terminfo entry here is known by.
const Family families[] = {
    {"xterm", true},  {"screen", true}, {"tmux", true},    {"rxvt", true},     {"linux", true},
    {"kitty", true},  {"foot", true},   {"alacritty", true}, {"wezterm", true}, {"st", true},
    {"konsole", true}, {"gnome", true}, {"vte", true},     {"putty", true},    {"cygwin", true},
    {"mintty", true}, {"iterm", true},  {"contour", true}, {"eterm", true},    {"ansi", true},
    {"vt", false},
};

const Family* family_of(const char* term)
{
    for (const Family& f : families)
        if (std::strncmp(term, f.prefix, std::strlen(f.prefix)) == 0)
            return &f;
    return nullptr;
}

bool sane_name(const char* term)
{
    return term && *term && std::strlen(term) < 128 && !std::strchr(term, '/') && term[0] != '.';
}

// The compiled terminfo entry of a name, empty when there is none.
std::string terminfo_entry(const char* term)
{
    const std::string path = terminfo_file(term);
    FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!f)
        return {};
    std::string bytes(8192, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    return bytes.size() >= 12 ? bytes : std::string();
}

// The entry's max_colors (number 13), or -1.
int entry_colours(const std::string& e)
{
    auto le16 = [&](size_t at) { return static_cast<int>(static_cast<unsigned char>(e[at]) | static_cast<unsigned char>(e[at + 1]) << 8); };
    const int magic = le16(0);
    if (magic != 0432 && magic != 01036)
        return -1;
    const size_t width = magic == 01036 ? 4 : 2;
    const int names = le16(2), bools = le16(4), numbers = le16(6);
    if (numbers <= 13)
        return -1;
    size_t at = 12 + static_cast<size_t>(names) + static_cast<size_t>(bools);
    at += at & 1;
    at += 13 * width;
    if (at + width > e.size())
        return -1;
    long v = le16(at);
    if (width == 4)
        v |= static_cast<long>(le16(at + 2)) << 16;
    if ((width == 2 && v >= 0x8000) || (width == 4 && v >= 0x80000000L))
        return -1;  // negative: absent or cancelled
    return static_cast<int>(v);
}

}  // namespace

bool terminal_has_colours(const char* term, const char* no_color)
{
    if (no_color && *no_color)
        return false;
    if (!sane_name(term))
        return false;
    const std::string entry = terminfo_entry(term);
    if (!entry.empty())
        return entry_colours(entry) >= 8;
    const Family* f = family_of(term);
    return f && f->colours;
}

CellSymbols terminal_cell_symbols(const char* term, bool utf8)
{
    if (!utf8)
        return CellSymbols::ascii;
    if (term && std::strcmp(term, "linux") == 0)
        return CellSymbols::blocks;
    return CellSymbols::braille;
}
