// zlib's compression, loaded only when a picture is sent to the terminal in a
// compressed form: other starts go without the library.
#pragma once

#include <zlib.h>

struct ZlibLibrary {
    decltype(&compressBound) bound;
    decltype(&compress2) compress;
};

// The functions, loaded at the first call; null when the library is missing.
const ZlibLibrary* zlib_library();
