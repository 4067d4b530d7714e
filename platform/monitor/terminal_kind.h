// What the terminal's name (TERM) and the locale say of the character-cell
// screen, before a byte is sent: whether it has colours, and the symbols its
// fonts can be trusted with. (Whether it takes escape sequences at all is
// platform/tty/terminal_clues.h.)
#pragma once

#include "platform/monitor/cell_picture.h"

// Colours for fill patterns: the terminfo entry's colour count, else the
// family's; none when NO_COLOR is set (no_color non-null and not empty).
bool terminal_has_colours(const char* term, const char* no_color);
// The locale's characters are UTF-8 (LC_ALL, else LC_CTYPE, else LANG).
bool locale_is_utf8(const char* lc_all, const char* lc_ctype, const char* lang);
// Braille in UTF-8, half blocks on the Linux console (its fonts have no
// braille), ASCII without UTF-8.
CellSymbols terminal_cell_symbols(const char* term, bool utf8);
