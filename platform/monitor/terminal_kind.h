// What the terminal's name (TERM) says of the character-cell screen before a
// byte is sent: whether it has colours, and the symbols its fonts can be
// trusted with (given whether the locale is UTF-8, cp437_text.h). Whether it
// takes escape sequences at all is platform/tty/terminal_clues.h.
#pragma once

#include "platform/monitor/cell_picture.h"

// Colours for fill patterns: the terminfo entry's colour count, else the
// family's; none when NO_COLOR is set (no_color non-null and not empty).
bool terminal_has_colours(const char* term, const char* no_color);
// Braille in UTF-8, half blocks on the Linux console (its fonts have no
// braille), ASCII without UTF-8.
CellSymbols terminal_cell_symbols(const char* term, bool utf8);
