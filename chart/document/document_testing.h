// Test helper for filling documents: text on the heap, as the document keeps
// its titles (it frees them with free).
#pragma once

#include <cstring>

// A malloc'd copy of s; null for null.
inline char* heap_text(const char* s)
{
    return s ? strdup(s) : nullptr;
}
