// CRC-32 by eight tables made at compile time (eight bytes a step), Adler-32
// by sums kept in vector lanes.
#include "platform/png/png_checksums.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

// tables[0] is the classic table of the reflected polynomial; tables[k][b]
// is the CRC of the byte b followed by k zero bytes.
constexpr CrcTables make_crc_tables()
{
    CrcTables t{};
    for (uint32_t b = 0; b < 256; ++b) {
        uint32_t c = b;
        for (int i = 0; i < 8; ++i) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][b] = c;
    }
    for (size_t k = 1; k < 8; ++k)
        for (uint32_t b = 0; b < 256; ++b) t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFF];
    return t;
}

constexpr CrcTables CRC = make_crc_tables();

constexpr uint32_t ADLER_BASE = 65521;
// The most bytes summed before b can overflow 32 bits (as zlib reckons it).
constexpr size_t ADLER_NMAX = 5552;

}  // namespace

uint32_t crc32_update(uint32_t crc, const uint8_t* p, size_t n)
{
    uint32_t c = ~crc;
    for (; n >= 8; p += 8, n -= 8) {
        uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        lo ^= c;  // little-endian: the first byte is the lowest
        c = CRC[7][lo & 0xFF] ^ CRC[6][(lo >> 8) & 0xFF] ^ CRC[5][(lo >> 16) & 0xFF] ^ CRC[4][lo >> 24] ^
            CRC[3][hi & 0xFF] ^ CRC[2][(hi >> 8) & 0xFF] ^ CRC[1][(hi >> 16) & 0xFF] ^ CRC[0][hi >> 24];
    }
    for (; n > 0; ++p, --n) c = CRC[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    return ~c;
}

uint32_t adler32_bytewise(uint32_t adler, const uint8_t* p, size_t n)
{
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    while (n > 0) {
        const size_t block = std::min(n, ADLER_NMAX);
        for (size_t i = 0; i < block; ++i) {
            a += p[i];
            b += a;
        }
        a %= ADLER_BASE;
        b %= ADLER_BASE;
        p += block;
        n -= block;
    }
    return b << 16 | a;
}

#if defined(__SSE2__)
uint32_t adler32_update(uint32_t adler, const uint8_t* p, size_t n)
{
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    // Over sixteen bytes x0..x15, a grows by their sum and b by 16 a plus
    // 16 x0 + 15 x1 + ... + 1 x15. A step adds the sum (psadbw) and each
    // byte to the total of its column, in 16 bits; the columns are weighted
    // once a block (pmaddwd), and 16 a once from the sums of a before each
    // step (prior). pmaddwd takes the columns as signed: 128 steps keep
    // them below 32768.
    constexpr size_t MOST_STEPS = 128;
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights_low = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weights_high = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (n >= 16) {
        const size_t steps = std::min(n / 16, MOST_STEPS);
        __m128i sums = zero, prior = zero, low = zero, high = zero;
        for (size_t i = 0; i < steps; ++i, p += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            prior = _mm_add_epi32(prior, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(x, zero));
            low = _mm_add_epi16(low, _mm_unpacklo_epi8(x, zero));
            high = _mm_add_epi16(high, _mm_unpackhi_epi8(x, zero));
        }
        const __m128i weighted = _mm_add_epi32(_mm_madd_epi16(low, weights_low), _mm_madd_epi16(high, weights_high));
        uint32_t lanes[3][4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes[0]), sums);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes[1]), prior);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes[2]), weighted);
        uint64_t sum = 0, before = 0, weight = 0;
        for (int i = 0; i < 4; ++i) sum += lanes[0][i], before += lanes[1][i], weight += lanes[2][i];
        const uint64_t bb = b + uint64_t(a) * 16 * steps + 16 * before + weight;
        a = uint32_t((a + sum) % ADLER_BASE);
        b = uint32_t(bb % ADLER_BASE);
        n -= 16 * steps;
    }
    return adler32_bytewise(b << 16 | a, p, n);
}
#else
uint32_t adler32_update(uint32_t adler, const uint8_t* p, size_t n) { return adler32_bytewise(adler, p, n); }
#endif
