// The inner loops of the print layouts, where the time goes: eight picture
// rows turned into upright printer columns, and byte columns of the picture
// gathered into turned bands. AVX2 or SSE2 where the machine has it, else
// plain C++; every path gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// The instruction sets the kernels can use, narrowest first.
enum class KernelPath { plain, sse2, avx2 };

// The path the kernels take: the widest this processor runs, unless one was
// chosen with use_kernel_path.
KernelPath kernel_path();
// Makes the kernels take the given path (tests run every path this way);
// false, and nothing changed, when this processor cannot run it.
bool use_kernel_path(KernelPath path);

// Eight picture rows (1 = paper) to 8 * row_bytes upright printer columns
// (1 = a dot, bit 0x80 the first row), column k of byte c at out[8c + k].
void upright_columns(const uint8_t* const rows[8], size_t row_bytes, uint8_t* out);

// Sixteen turned 8-dot bands at once: for r in [first, last), band b (at
// bands + b * stride) gets NOT picture[height - 1 - r][column + b],
// repeat times (1 or 2) from r * repeat.
void turned_bands_16(const uint8_t* bits, size_t row_bytes, size_t height, size_t column,
                     size_t first, size_t last, size_t repeat, uint8_t* bands, size_t stride);
// The same for sixty-four bands (column to column + 63).
void turned_bands_64(const uint8_t* bits, size_t row_bytes, size_t height, size_t column,
                     size_t first, size_t last, size_t repeat, uint8_t* bands, size_t stride);

// Sixteen turned 24-dot bands at once: band b gets, for r in [first, last),
// the three bytes NOT picture[height - 1 - r][column + 3b + g], repeat times,
// from 3 * r * repeat.
void turned24_bands_16(const uint8_t* bits, size_t row_bytes, size_t height, size_t column,
                       size_t first, size_t last, size_t repeat, uint8_t* bands, size_t stride);
