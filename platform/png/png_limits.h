// The largest picture read or written as PNG: libpng's own default for the
// width and the height, made explicit.
#pragma once

#include <cstddef>

constexpr size_t PNG_MAX_SIDE = 1000000;
