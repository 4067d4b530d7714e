// The two checksums of a PNG file: CRC-32 over each chunk and Adler-32 over
// the uncompressed rows inside the zlib stream. Each takes the value so far
// (0 and 1 to start) and gives it updated by the bytes.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t crc32_update(uint32_t crc, const uint8_t* bytes, size_t count);
// Sixteen bytes at a time where the processor has SSE2 (every x86-64).
uint32_t adler32_update(uint32_t adler, const uint8_t* bytes, size_t count);
// A byte at a time: the reference the fast form is tested against.
uint32_t adler32_bytewise(uint32_t adler, const uint8_t* bytes, size_t count);
