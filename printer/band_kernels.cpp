// Bit and byte transposes for the print layouts.
#include "printer/band_kernels.h"

#include <cstring>

#include "printer/layouts.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// Each 64-bit lane holds one byte column of eight rows, row j in byte j and
// pixel k in bit 7 - k. Flipping it about the anti-diagonal puts printer
// column k in byte k with row j in bit 7 - j: the upright column bytes, in
// order. Three delta swaps of 36, 18 and 9 bits.
inline __m128i flip_anti_diagonal(__m128i x)
{
    const __m128i k4 = _mm_set1_epi64x(int64_t(0xF0F0F0F00F0F0F0Full));
    const __m128i k2 = _mm_set1_epi64x(int64_t(0xCCCC0000CCCC0000ull));
    const __m128i k1 = _mm_set1_epi64x(int64_t(0xAA00AA00AA00AA00ull));
    __m128i t = _mm_xor_si128(x, _mm_slli_epi64(x, 36));
    x = _mm_xor_si128(x, _mm_and_si128(k4, _mm_xor_si128(t, _mm_srli_epi64(x, 36))));
    t = _mm_and_si128(k2, _mm_xor_si128(x, _mm_slli_epi64(x, 18)));
    x = _mm_xor_si128(x, _mm_xor_si128(t, _mm_srli_epi64(t, 18)));
    t = _mm_and_si128(k1, _mm_xor_si128(x, _mm_slli_epi64(x, 9)));
    x = _mm_xor_si128(x, _mm_xor_si128(t, _mm_srli_epi64(t, 9)));
    return x;
}

inline __m128i load_inked(const uint8_t* p)
{
    return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8(-1));
}
#endif

}  // namespace

void upright_columns(const uint8_t* const rows[8], size_t row_bytes, uint8_t* out)
{
    size_t c = 0;
#if defined(__SSE2__)
    for (; c + 16 <= row_bytes; c += 16) {
        __m128i r[8];
        for (int j = 0; j < 8; ++j) r[j] = load_inked(rows[j] + c);
        // Bytes of rows 0..7 side by side for each column: three unpack stages.
        __m128i s[8], u[8], q[8];
        for (int j = 0; j < 4; ++j) {
            s[j] = _mm_unpacklo_epi8(r[2 * j], r[2 * j + 1]);      // columns 0..7
            s[4 + j] = _mm_unpackhi_epi8(r[2 * j], r[2 * j + 1]);  // columns 8..15
        }
        for (int h = 0; h < 2; ++h) {
            u[4 * h + 0] = _mm_unpacklo_epi16(s[4 * h + 0], s[4 * h + 1]);  // rows 0..3, 4 columns
            u[4 * h + 1] = _mm_unpackhi_epi16(s[4 * h + 0], s[4 * h + 1]);
            u[4 * h + 2] = _mm_unpacklo_epi16(s[4 * h + 2], s[4 * h + 3]);  // rows 4..7
            u[4 * h + 3] = _mm_unpackhi_epi16(s[4 * h + 2], s[4 * h + 3]);
            q[4 * h + 0] = _mm_unpacklo_epi32(u[4 * h + 0], u[4 * h + 2]);  // two columns, 8 rows
            q[4 * h + 1] = _mm_unpackhi_epi32(u[4 * h + 0], u[4 * h + 2]);
            q[4 * h + 2] = _mm_unpacklo_epi32(u[4 * h + 1], u[4 * h + 3]);
            q[4 * h + 3] = _mm_unpackhi_epi32(u[4 * h + 1], u[4 * h + 3]);
        }
        for (int i = 0; i < 8; ++i)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * c + 16 * i), flip_anti_diagonal(q[i]));
    }
#endif
    for (; c < row_bytes; ++c) {
        uint8_t inked[8];
        for (int j = 0; j < 8; ++j) inked[j] = uint8_t(~rows[j][c]);
        transpose_8x8(inked, out + 8 * c);
    }
}

void turned_bands_16(const uint8_t* bits, size_t row_bytes, size_t height, size_t column,
                     size_t first, size_t last, size_t repeat, uint8_t* bands, size_t stride)
{
    size_t r = first;
#if defined(__SSE2__)
    for (; r + 16 <= last; r += 16) {
        __m128i l[16], t[16], u[16], v[16];
        for (int m = 0; m < 16; ++m) l[m] = load_inked(bits + (height - 1 - (r + m)) * row_bytes + column);
        for (int i = 0; i < 8; ++i) {
            t[i] = _mm_unpacklo_epi8(l[2 * i], l[2 * i + 1]);
            t[8 + i] = _mm_unpackhi_epi8(l[2 * i], l[2 * i + 1]);
        }
        // u[4g + i]: columns 4g..4g+3, rows 4i..4i+3
        for (int h = 0; h < 2; ++h)
            for (int i = 0; i < 4; ++i) {
                u[8 * h + i] = _mm_unpacklo_epi16(t[8 * h + 2 * i], t[8 * h + 2 * i + 1]);
                u[8 * h + 4 + i] = _mm_unpackhi_epi16(t[8 * h + 2 * i], t[8 * h + 2 * i + 1]);
            }
        for (int g = 0; g < 4; ++g) {
            v[4 * g + 0] = _mm_unpacklo_epi32(u[4 * g + 0], u[4 * g + 1]);
            v[4 * g + 1] = _mm_unpackhi_epi32(u[4 * g + 0], u[4 * g + 1]);
            v[4 * g + 2] = _mm_unpacklo_epi32(u[4 * g + 2], u[4 * g + 3]);
            v[4 * g + 3] = _mm_unpackhi_epi32(u[4 * g + 2], u[4 * g + 3]);
        }
        for (int g = 0; g < 4; ++g) {
            const __m128i columns[4] = {
                _mm_unpacklo_epi64(v[4 * g + 0], v[4 * g + 2]), _mm_unpackhi_epi64(v[4 * g + 0], v[4 * g + 2]),
                _mm_unpacklo_epi64(v[4 * g + 1], v[4 * g + 3]), _mm_unpackhi_epi64(v[4 * g + 1], v[4 * g + 3])};
            for (int k = 0; k < 4; ++k) {
                uint8_t* out = bands + size_t(4 * g + k) * stride + r * repeat;
                if (repeat == 1) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), columns[k]);
                } else {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(columns[k], columns[k]));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi8(columns[k], columns[k]));
                }
            }
        }
    }
#endif
    for (; r < last; ++r) {
        const uint8_t* row = bits + (height - 1 - r) * row_bytes + column;
        for (size_t b = 0; b < 16; ++b) {
            uint8_t* out = bands + b * stride + r * repeat;
            for (size_t t = 0; t < repeat; ++t) out[t] = uint8_t(~row[b]);
        }
    }
}
