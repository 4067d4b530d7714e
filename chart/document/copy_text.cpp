// Copying a text into a fixed field, cut to fit.
#include "chart/document/copy_text.h"

#include <cstring>

void copy_text(char* dst, size_t size, const char* src)
{
    if (size == 0) return;
    size_t length = src ? strnlen(src, size - 1) : 0;
    if (length) std::memcpy(dst, src, length);
    dst[length] = '\0';
}
