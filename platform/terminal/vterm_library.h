// libvterm, loaded only when the resident host starts its screen model: a
// calculation on the command line or from a pipe starts without it.
#pragma once

#include <vterm.h>

// Every libvterm function the screen model and the cell drawing call.
#define VTERM_LIBRARY_FUNCTIONS(X)                                                          \
    X(vterm_new) X(vterm_free) X(vterm_set_utf8) X(vterm_set_size)                           \
    X(vterm_output_set_callback) X(vterm_obtain_screen) X(vterm_obtain_state)                \
    X(vterm_input_write) X(vterm_screen_set_callbacks) X(vterm_screen_set_damage_merge)      \
    X(vterm_screen_enable_altscreen) X(vterm_screen_reset) X(vterm_screen_flush_damage)      \
    X(vterm_screen_get_cell) X(vterm_screen_convert_color_to_rgb)                            \
    X(vterm_state_get_cursorpos) X(vterm_state_get_penattr)

struct VtermLibrary {
#define VTERM_LIBRARY_FIELD(name) decltype(&::name) name;
    VTERM_LIBRARY_FUNCTIONS(VTERM_LIBRARY_FIELD)
#undef VTERM_LIBRARY_FIELD
};

// The functions, loaded at the first call; null when the library or one of
// them is missing.
const VtermLibrary* vterm_library();

// What whatever needs the library says when vterm_library() is null, after
// naming itself: it "needs the terminal library, ..." and the package.
extern const char VTERM_LIBRARY_MISSING[];
