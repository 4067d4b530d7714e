// A fuzz input as a file to read, for the readers that take a FILE*.
#pragma once

#include <cstdint>
#include <cstdio>

// The bytes opened for reading in memory; null when that fails. An empty
// input still gets a buffer of its own, which fmemopen needs.
inline FILE* open_fuzz_input(const uint8_t* data, size_t size)
{
    static uint8_t empty[1];
    return fmemopen(const_cast<uint8_t*>(size ? data : empty), size, "rb");
}
