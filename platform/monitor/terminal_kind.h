// What the terminal's name (TERM) and the locale say of it, before a byte is
// sent: a terminal too plain for any escape sequence, whether it has
// colours, and the symbols its fonts can be trusted with.
#pragma once

#include "platform/monitor/cell_picture.h"

// No escape sequence at all: TERM unset, empty or "dumb", or a name that
// neither the terminfo database here nor the common terminal families know.
bool terminal_is_plain(const char* term);
// Colours for fill patterns: the terminfo entry's colour count, else the
// family's; none when NO_COLOR is set (no_color non-null and not empty).
bool terminal_has_colours(const char* term, const char* no_color);
// The locale's characters are UTF-8 (LC_ALL, else LC_CTYPE, else LANG).
bool locale_is_utf8(const char* lc_all, const char* lc_ctype, const char* lang);
// Braille in UTF-8, half blocks on the Linux console (its fonts have no
// braille), ASCII without UTF-8.
CellSymbols terminal_cell_symbols(const char* term, bool utf8);
