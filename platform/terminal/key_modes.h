// What the inner program asks of the terminal, followed from the sequences
// of its output: key reporting (xterm's modifyOtherKeys CSI > 4 ; n m, the
// kitty keyboard stack CSI > f u push, CSI < n u pop, CSI = f ; m u set),
// margins, drawing modes, and full resets (ESC c).
#pragma once
#include <cstddef>
#include <string>

#include "platform/terminal/output_scanner.h"

struct InnerKeyModes {
    int modify_other_keys = 0;  // xterm modifyOtherKeys level it set
    int kitty_depth = 0;        // kitty keyboard entries it pushed and not popped
    int kitty_flags = 0;        // kitty flags it set last
    int kitty_over_pops = 0;    // pops beyond its own pushes (entries of the host)
    bool reset_seen = false;    // a full reset cleared the terminal's modes
    bool modes_changed = false; // set when any of these changed; the host clears it
};

// Margins the inner program set, which change how new lines scroll.
struct InnerMargins {
    bool scroll_region = false;      // top and bottom margins (CSI t ; b r) set
    int top = 0, bottom = 0;         // as given; 0 where left out
    bool left_right_margins = false; // DECLRMM (CSI ? 69 h)
};

// Modes of the inner terminal that change how drawn cells land: insert
// mode (CSI 4 h), origin mode (CSI ? 6 h) and the G0 character set
// (ESC ( final).
struct InnerDrawModes {
    bool insert = false;
    bool origin = false;
    char g0 = 'B';
};

// True when the margins may leave part of a screen of that many rows out of
// scrolling.
bool margins_limit_scrolling(const InnerMargins& margins, int rows);

// Everything the host follows from the inner program's output.
struct InnerModes {
    InnerKeyModes keys;
    InnerMargins margins;
    InnerDrawModes draw;
};

// The output scanner's listener: what one sequence changes.
void follow_sequence(InnerModes& modes, const OutputSequence& sequence);

// Scans output with the scanner, following every sequence in it.
void scan_key_modes(OutputScanner& scanner, InnerModes& modes, const char* bytes, size_t length);
