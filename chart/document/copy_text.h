// Copying a text into a fixed field, cut to fit.
#pragma once

#include <cstddef>

// Copies src (null: empty) into dst of size bytes, cutting it to fit.
void copy_text(char* dst, size_t size, const char* src);
