// Allocation that cannot come back empty: a failure ends the program through
// the fatal-error exit, with the graphics screen closed first.
#include "chart/document/memory.h"

#include <cstdlib>

#include "chart/screen/fatal.h"

void* allocate(size_t size)
{
    void* block = std::malloc(size);
    if (block == nullptr && size != 0)
        graphics_fatal_error("Out of memory (malloc failed)");
    return block;
}

void* reallocate(void* block, size_t size)
{
    void* grown = std::realloc(block, size);
    if (grown == nullptr && size != 0)
        graphics_fatal_error("Out of memory (realloc failed)");
    return grown;
}
