// libpng, loaded only when a PNG picture is read (the writer is our own): a
// program that prints, saves or previews a picture starts without libpng's
// and zlib's libraries.
#pragma once

#include <png.h>

// Every libpng function the reader calls.
#define PNG_LIBRARY_FUNCTIONS(X)                                                       \
    X(create_read_struct) X(create_info_struct) X(destroy_read_struct)               \
    X(get_error_ptr) X(set_read_fn) X(get_io_ptr) X(set_sig_bytes)                   \
    X(set_user_limits) X(set_chunk_malloc_max) X(set_chunk_cache_max)                \
    X(set_keep_unknown_chunks) X(read_info) X(get_IHDR) X(get_valid)                 \
    X(set_strip_16) X(set_palette_to_rgb) X(set_expand_gray_1_2_4_to_8)              \
    X(set_tRNS_to_alpha) X(set_rgb_to_gray_fixed) X(read_update_info)                \
    X(get_channels) X(get_rowbytes) X(read_row) X(error)

struct PngLibrary {
#define PNG_LIBRARY_FIELD(name) decltype(&png_##name) name;
    PNG_LIBRARY_FUNCTIONS(PNG_LIBRARY_FIELD)
#undef PNG_LIBRARY_FIELD
};

// The functions, loaded at the first call; null when the library or one of
// them is missing.
const PngLibrary* png_library();

// What to tell the user when png_library() is null.
extern const char PNG_LIBRARY_MISSING[];
