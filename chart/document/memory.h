// The chart program's allocations: malloc and realloc that end the program
// with its out-of-memory message instead of returning null.
#pragma once

#include <cstddef>

// malloc; "Out of memory (malloc failed)" when it fails.
void* allocate(size_t size);
// realloc; "Out of memory (realloc failed)" when it fails.
void* reallocate(void* block, size_t size);
