// chafa (and the one glib function its strings need), loaded only when the
// terminal monitor opens: every other start, the one that only saves above
// all, goes without chafa's and glib's libraries and their start-up.
#pragma once

#include <chafa.h>

// Every chafa function the terminal monitor calls.
#define CHAFA_LIBRARY_FUNCTIONS(X)                                                   \
    X(term_db_detect) X(term_db_get_default) X(term_info_have_seq)                   \
    X(term_info_unref) X(symbol_map_new) X(symbol_map_add_by_tags)                   \
    X(canvas_config_new) X(canvas_config_set_geometry)                               \
    X(canvas_config_set_cell_geometry) X(canvas_config_set_pixel_mode)               \
    X(canvas_config_set_dither_mode) X(canvas_config_set_canvas_mode)                \
    X(canvas_config_set_preprocessing_enabled) X(canvas_config_set_symbol_map)       \
    X(canvas_config_unref) X(canvas_new) X(canvas_unref) X(canvas_draw_all_pixels)   \
    X(canvas_print) X(canvas_get_raw_colors_at) X(canvas_get_char_at)

struct ChafaLibrary {
#define CHAFA_LIBRARY_FIELD(name) decltype(&chafa_##name) name;
    CHAFA_LIBRARY_FUNCTIONS(CHAFA_LIBRARY_FIELD)
#undef CHAFA_LIBRARY_FIELD
    decltype(&g_string_free) string_free;
};

// The functions, loaded at the first call; null when the library or one of
// them is missing (then there is no terminal monitor).
const ChafaLibrary* chafa_library();
