// Bit and byte transposes for the print layouts, each producing bytes with
// the 0x1A rule already applied. AVX2 when the processor has it (asked once,
// at the first call), else SSE2, else plain C++; a test may choose the path.
#include "printer/band_kernels.h"

#include <cstring>

#include "printer/layouts.h"

#if defined(__x86_64__) || defined(__i386__)
// Inverts picture bytes, where 1 is paper, and rearranges them into the byte order of upright or
// turned print bands. Each kernel keeps one running index, a byte column or a row, and hands it by
// reference to the vector loops; these take whole blocks and leave it at the first unit not done,
// so that narrower or plain loops finish the rest. The loops must therefore run from wide to
// narrow and agree byte for byte. All kernels share one chosen path, which must not go beyond what
// the processor runs.
#define BAND_KERNELS_X86 1
#include <immintrin.h>
#endif

namespace {

// Differs from its input by at most the bit 0x10, which is the bit the vector form flips. The two
// must stay equal, since the tails finish bands that the vector loops began.
inline uint8_t fixed_1a(uint8_t byte) { return byte == 0x1A ? uint8_t(0x0A) : byte; }

// Finishes byte columns from up to row_bytes - 1; when from equals row_bytes it writes nothing. On
// the plain path it is the whole kernel.
void upright_tail(const uint8_t* const rows[8], size_t from, size_t row_bytes, uint8_t* out)
{
    for (size_t c = from; c < row_bytes; ++c) {
        uint8_t inked[8];
        // The picture has 1 for paper, the printer 1 for a dot. The cast drops the upper bits that
        // ~ sets after the byte is promoted to int.
        for (int j = 0; j < 8; ++j) inked[j] = uint8_t(~rows[j][c]);
        transpose_8x8(inked, out + 8 * c);
        // The rule concerns the bytes that are sent, so it comes after the transpose; applied to
        // inked it would change picture rows needlessly and miss an 0x1A that the transpose makes.
        for (int k = 0; k < 8; ++k) out[8 * c + k] = fixed_1a(out[8 * c + k]);
    }
}

// No bit transpose is needed here: a picture byte holds eight neighbouring dots of a row, and
// after the quarter turn these stand under one another as one printer column. The byte column
// picks the band, the row picks the place in it.
void turned_tail(const uint8_t* bits, size_t row_bytes, size_t height, size_t column, size_t first,
                 size_t last, size_t repeat, uint8_t* bands, size_t stride)
{
    for (size_t r = first; r < last; ++r) {
        // r counts from the bottom row: with height 100, r = 0 reads row 99 and r = 99 reads row
        // 0. last must not exceed height, or the unsigned subtraction wraps.
        const uint8_t* row = bits + (height - 1 - r) * row_bytes + column;
        for (size_t b = 0; b < 16; ++b) {
            // The place depends on r itself, not on r - first, so several ranges of rows can fill
            // the same bands: with repeat 2, row 5 goes to bytes 10 and 11 whichever range holds
            // it.
            uint8_t* out = bands + b * stride + r * repeat;
            for (size_t t = 0; t < repeat; ++t) out[t] = fixed_1a(uint8_t(~row[b]));
        }
    }
}

#if BAND_KERNELS_X86
// The same steps at two widths: V is __m128i (SSE2) or __m256i (AVX2, each
// 128-bit lane doing what one SSE2 register does).
#define KERNEL_OPS(V, P, W, ATTR)                                                                     \
    ATTR inline V P##_flip_anti_diagonal(V x)                                                      \
    {                                                                                              \
        const V k4 = P##_set1_epi64x(int64_t(0xF0F0F0F00F0F0F0Full));                              \
        const V k2 = P##_set1_epi64x(int64_t(0xCCCC0000CCCC0000ull));                              \
        const V k1 = P##_set1_epi64x(int64_t(0xAA00AA00AA00AA00ull));                              \
        V t = P##_xor_si##W(x, P##_slli_epi64(x, 36));                                             \
        x = P##_xor_si##W(x, P##_and_si##W(k4, P##_xor_si##W(t, P##_srli_epi64(x, 36))));         \
        t = P##_and_si##W(k2, P##_xor_si##W(x, P##_slli_epi64(x, 18)));                            \
        x = P##_xor_si##W(x, P##_xor_si##W(t, P##_srli_epi64(t, 18)));                             \
        t = P##_and_si##W(k1, P##_xor_si##W(x, P##_slli_epi64(x, 9)));                             \
        x = P##_xor_si##W(x, P##_xor_si##W(t, P##_srli_epi64(t, 9)));                              \
        return x;                                                                                  \
    }                                                                                              \
    ATTR inline V P##_fix_1a(V x)                                                                  \
    {                                                                                              \
        const V eq = P##_cmpeq_epi8(x, P##_set1_epi8(0x1A));                                       \
        return P##_xor_si##W(x, P##_and_si##W(eq, P##_set1_epi8(0x10)));                           \
    }                                                                                              \
    /* Each 64-bit lane of q[i] gets one byte column of eight rows, row j in byte j. */           \
    ATTR inline void P##_gather_columns(const V r[8], V q[8])                                      \
    {                                                                                              \
        V s[8], u[8];                                                                              \
        for (int j = 0; j < 4; ++j) {                                                              \
            s[j] = P##_unpacklo_epi8(r[2 * j], r[2 * j + 1]);                                      \
            s[4 + j] = P##_unpackhi_epi8(r[2 * j], r[2 * j + 1]);                                  \
        }                                                                                          \
        for (int h = 0; h < 2; ++h) {                                                              \
            u[4 * h + 0] = P##_unpacklo_epi16(s[4 * h + 0], s[4 * h + 1]);                         \
            u[4 * h + 1] = P##_unpackhi_epi16(s[4 * h + 0], s[4 * h + 1]);                         \
            u[4 * h + 2] = P##_unpacklo_epi16(s[4 * h + 2], s[4 * h + 3]);                         \
            u[4 * h + 3] = P##_unpackhi_epi16(s[4 * h + 2], s[4 * h + 3]);                         \
            q[4 * h + 0] = P##_unpacklo_epi32(u[4 * h + 0], u[4 * h + 2]);                         \
            q[4 * h + 1] = P##_unpackhi_epi32(u[4 * h + 0], u[4 * h + 2]);                         \
            q[4 * h + 2] = P##_unpacklo_epi32(u[4 * h + 1], u[4 * h + 3]);                         \
            q[4 * h + 3] = P##_unpackhi_epi32(u[4 * h + 1], u[4 * h + 3]);                         \
        }                                                                                          \
    }                                                                                              \
    /* A 16 x 16 byte transpose: c[i] byte m = l[m] byte i. */                                     \
    ATTR inline void P##_transpose_16(const V l[16], V c[16])                                      \
    {                                                                                              \
        V t[16], u[16], v[16];                                                                     \
        for (int i = 0; i < 8; ++i) {                                                              \
            t[i] = P##_unpacklo_epi8(l[2 * i], l[2 * i + 1]);                                      \
            t[8 + i] = P##_unpackhi_epi8(l[2 * i], l[2 * i + 1]);                                  \
        }                                                                                          \
        for (int h = 0; h < 2; ++h)                                                                \
            for (int i = 0; i < 4; ++i) {                                                          \
                u[8 * h + i] = P##_unpacklo_epi16(t[8 * h + 2 * i], t[8 * h + 2 * i + 1]);         \
                u[8 * h + 4 + i] = P##_unpackhi_epi16(t[8 * h + 2 * i], t[8 * h + 2 * i + 1]);     \
            }                                                                                      \
        for (int g = 0; g < 4; ++g) {                                                              \
            v[4 * g + 0] = P##_unpacklo_epi32(u[4 * g + 0], u[4 * g + 1]);                         \
            v[4 * g + 1] = P##_unpackhi_epi32(u[4 * g + 0], u[4 * g + 1]);                         \
            v[4 * g + 2] = P##_unpacklo_epi32(u[4 * g + 2], u[4 * g + 3]);                         \
            v[4 * g + 3] = P##_unpackhi_epi32(u[4 * g + 2], u[4 * g + 3]);                         \
        }                                                                                          \
        for (int g = 0; g < 4; ++g) {                                                              \
            c[4 * g + 0] = P##_unpacklo_epi64(v[4 * g + 0], v[4 * g + 2]);                         \
            c[4 * g + 1] = P##_unpackhi_epi64(v[4 * g + 0], v[4 * g + 2]);                         \
            c[4 * g + 2] = P##_unpacklo_epi64(v[4 * g + 1], v[4 * g + 3]);                         \
            c[4 * g + 3] = P##_unpackhi_epi64(v[4 * g + 1], v[4 * g + 3]);                         \
        }                                                                                          \
    }

// The prefix is pasted onto the names, so this line makes _mm_fix_1a and its fellows, and the
// second use makes the _mm256_ set. That set carries a target attribute, which lets the compiler
// use AVX2 in the marked functions without building the whole file for it.
KERNEL_OPS(__m128i, _mm, 128, )
#define AVX2 __attribute__((target("avx2")))
KERNEL_OPS(__m256i, _mm256, 256, AVX2)

inline __m128i load_inked(const uint8_t* p)
{
    // SSE2 has no NOT, so an xor with all ones inverts. The load takes any alignment, but it reads
    // 16 bytes, and the caller must see that the row has them.
    return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8(-1));
}

// The unaligned form, since a place such as bands + b * stride + r need not be a multiple of 16.
inline void store(uint8_t* p, __m128i x) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x); }

// Column bytes in order: q[i] holds columns 2i and 2i + 1.
void upright_sse2(const uint8_t* const rows[8], size_t row_bytes, uint8_t* out, size_t& c)
{
    // Written as c + 16 <= row_bytes because row_bytes - 16 would wrap for a narrow picture; one
    // under 16 bytes wide goes to the tail whole.
    for (; c + 16 <= row_bytes; c += 16) {
        __m128i r[8], q[8];
        for (int j = 0; j < 8; ++j) r[j] = load_inked(rows[j] + c);
        _mm_gather_columns(r, q);
        // Bit k of row j, counted from 0x80, must become bit j of byte k, a move of 9 * (k - j)
        // places in the 64-bit lane; the flip makes it by swaps over 36, 18 and 9 places. Row 0's
        // bit 0x01 has k = 7 and moves 63 places, to bit 0x80 of byte 7. The store then writes two
        // byte columns, 16 bytes.
        for (int i = 0; i < 8; ++i) store(out + 8 * c + 16 * i, _mm_fix_1a(_mm_flip_anti_diagonal(q[i])));
    }
}

// May be entered only when the processor has AVX2, which use_avx2 decides. It leaves fewer than 32
// byte columns for the loops after it.
AVX2 void upright_avx2(const uint8_t* const rows[8], size_t row_bytes, uint8_t* out, size_t& c)
{
    const __m256i ones = _mm256_set1_epi8(-1);
    for (; c + 32 <= row_bytes; c += 32) {
        __m256i r[8], q[8];
        for (int j = 0; j < 8; ++j)
            r[j] = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[j] + c)), ones);
        _mm256_gather_columns(r, q);
        for (int i = 0; i < 8; i += 2) {
            // the low lanes hold columns c..c+15, the high lanes c+16..c+31
            const __m256i a = _mm256_fix_1a(_mm256_flip_anti_diagonal(q[i]));
            const __m256i b = _mm256_fix_1a(_mm256_flip_anti_diagonal(q[i + 1]));
            // 0x20 joins the two low lanes and 0x31 the two high ones. For c = 0 and i = 2 the low
            // lanes are byte columns 4 to 7 and go to bytes 32 to 63; the high lanes are columns
            // 20 to 23 and go to bytes 160 to 191.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * c + 16 * i), _mm256_permute2x128_si256(a, b, 0x20));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * (c + 16) + 16 * i),
                                _mm256_permute2x128_si256(a, b, 0x31));
        }
    }
}

// Does 16 bands in blocks of 16 rows and leaves r at the first row not done. repeat must be 1 or
// 2: whatever is not 1 is handled as 2 here.
void turned_sse2(const uint8_t* bits, size_t row_bytes, size_t height, size_t column, size_t& r,
                 size_t last, size_t repeat, uint8_t* bands, size_t stride)
{
    for (; r + 16 <= last; r += 16) {
        __m128i l[16], c[16];
        // Vector m becomes byte m of every band, so the bottom-up order is settled by this load.
        // It reads 16 bytes from column on, which must lie within the row.
        for (int m = 0; m < 16; ++m) l[m] = load_inked(bits + (height - 1 - (r + size_t(m))) * row_bytes + column);
        _mm_transpose_16(l, c);
        for (size_t b = 0; b < 16; ++b) {
            // c[b] is now byte column + b of sixteen rows, that is, sixteen bytes in a row of band
            // b.
            const __m128i x = _mm_fix_1a(c[b]);
            uint8_t* out = bands + b * stride + r * repeat;
            if (repeat == 1) {
                store(out, x);
            } else {
                // Unpacking a vector with itself doubles each byte: a b c becomes a a b b c c. The
                // low half gives rows r to r + 7, the high half r + 8 to r + 15.
                store(out, _mm_unpacklo_epi8(x, x));
                store(out + 16, _mm_unpackhi_epi8(x, x));
            }
        }
    }
}

// Sixty-four bands at once, sixteen rows at a time: a whole cache line of
// each row in two 32-byte loads; in each, the low lanes give bands 0..15 (or
// 32..47), the high lanes bands 16..31 (48..63).
AVX2 void turned_avx2(const uint8_t* bits, size_t row_bytes, size_t height, size_t column, size_t& r,
                      size_t last, size_t repeat, uint8_t* bands, size_t stride)
{
    const __m256i ones = _mm256_set1_epi8(-1);
    // Needs 64 bytes from column on in each row. At most 15 rows are left over, too few for the
    // SSE2 loop, so they end up in turned_tail.
    for (; r + 16 <= last; r += 16) {
        __m256i l[2][16], c[2][16];
        for (int m = 0; m < 16; ++m) {
            const uint8_t* row = bits + (height - 1 - (r + size_t(m))) * row_bytes + column;
            for (int half = 0; half < 2; ++half)
                l[half][m] = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 32 * half)), ones);
        }
        for (int half = 0; half < 2; ++half) _mm256_transpose_16(l[half], c[half]);
        for (size_t half = 0; half < 2; ++half)
            for (size_t b = 0; b < 16; ++b) {
                const __m256i x = _mm256_fix_1a(c[half][b]);
                // For half = 1 and b = 3 the low lane belongs to band 35 and the high lane to band
                // 51, since a lane spans 16 byte columns.
                uint8_t* low = bands + (32 * half + b) * stride + r * repeat;
                uint8_t* high = bands + (32 * half + b + 16) * stride + r * repeat;
                if (repeat == 1) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(low), _mm256_castsi256_si128(x));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(high), _mm256_extracti128_si256(x, 1));
                } else {
                    // Unpacking stays within a lane: lo has the first eight bytes of both bands
                    // doubled, hi the last eight. 0x20 therefore joins the two halves of the low
                    // band, and 0x31 those of the high band.
                    const __m256i lo = _mm256_unpacklo_epi8(x, x), hi = _mm256_unpackhi_epi8(x, x);
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(low), _mm256_permute2x128_si256(lo, hi, 0x20));
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(high), _mm256_permute2x128_si256(lo, hi, 0x31));
                }
            }
    }
}

// The three-byte columns of a turned 24-dot band, in stream order: byte p
// of 16 rows' worth (48 bytes, or 96 with each column twice) comes from
// transposed column p % 3 (or p % 6 % 3) at row p / 3 (p / 6). For output
// vector k and source column g, the shuffle that picks its bytes.
struct Interleave {
    uint8_t single[3][3][16];
    uint8_t twice[6][3][16];
    Interleave()
    {
        for (int k = 0; k < 6; ++k)
            for (int g = 0; g < 3; ++g)
                for (int i = 0; i < 16; ++i) {
                    // p is the place in the stream. For k = 1 and i = 0 it is 16: single then
                    // takes column 1 (16 % 3) at row 5 (16 / 3), and twice takes column 1 (16 % 6
                    // % 3) at row 2 (16 / 6), in that row's second copy.
                    const int p = 16 * k + i;
                    // A shuffle index with its top bit set yields zero, so for each output byte
                    // just one of the three masks picks a source and the results can be joined by
                    // OR. The largest row is 47 / 3 = 15, still within a lane. The test on k keeps
                    // the write inside single, which has half as many vectors as twice.
                    if (k < 3) single[k][g][i] = p % 3 == g ? uint8_t(p / 3) : uint8_t(0x80);
                    twice[k][g][i] = p % 6 % 3 == g ? uint8_t(p / 6) : uint8_t(0x80);
                }
    }
};

AVX2 inline void put(uint8_t* p, __m256i x) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x); }

// Builds one output vector of a band; c[g] must be the column that masks[g] was made for, so the
// order of the three matters.
AVX2 inline __m256i pick(const uint8_t (&masks)[3][16], const __m256i c[3])
{
    __m256i x = _mm256_setzero_si256();
    for (int g = 0; g < 3; ++g) {
        // The shuffle looks up bytes within its own lane, so both lanes get the same mask and do
        // the same work on different rows.
        const __m256i mask = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(masks[g])));
        x = _mm256_or_si256(x, _mm256_shuffle_epi8(c[g], mask));
    }
    return x;
}

// Rows r..r+15 in the low lanes, r+16..r+31 in the high lanes: three 16 x 16
// transposes give the 48 byte columns, interleaved three by three per band.
AVX2 void turned24_avx2(const uint8_t* bits, size_t row_bytes, size_t height, size_t column, size_t& r,
                        size_t last, size_t repeat, uint8_t* bands, size_t stride)
{
    // Filled at the first call and only read afterwards; the language makes the filling happen
    // once even if several threads arrive together.
    static const Interleave interleave;
    const __m256i ones = _mm256_set1_epi8(-1);
    // Up to 31 rows stay undone, and the plain loop of turned24_bands_16 takes them.
    for (; r + 32 <= last; r += 32) {
        // Each row's 48 bytes are fetched together, while its cache lines are
        // at hand (rows a power of two apart share few cache sets).
        __m256i l[3][16], c[48];
        for (int m = 0; m < 16; ++m) {
            const uint8_t* low = bits + (height - 1 - (r + size_t(m))) * row_bytes + column;
            const uint8_t* high = bits + (height - 1 - (r + 16 + size_t(m))) * row_bytes + column;
            for (int part = 0; part < 3; ++part) {
                const __m256i both = _mm256_inserti128_si256(
                    _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low + 16 * part))),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(high + 16 * part)), 1);
                l[part][m] = _mm256_xor_si256(both, ones);
            }
        }
        // c[n] becomes byte column + n, counted on across the three parts, so a band may straddle
        // two of them: band 5 takes c[15] from the first transpose and c[16] and c[17] from the
        // second.
        for (int part = 0; part < 3; ++part) _mm256_transpose_16(l[part], c + 16 * part);
        for (size_t b = 0; b < 16; ++b) {
            // The rule looks at single bytes, so it can come before the interleave; with doubled
            // columns that means three vectors to fix instead of six.
            const __m256i band[3] = {_mm256_fix_1a(c[3 * b]), _mm256_fix_1a(c[3 * b + 1]), _mm256_fix_1a(c[3 * b + 2])};
            uint8_t* out = bands + b * stride + 3 * r * repeat;
            if (repeat == 1) {
                const __m256i o0 = pick(interleave.single[0], band), o1 = pick(interleave.single[1], band),
                              o2 = pick(interleave.single[2], band);
                // Each o has its piece for the first 16 rows in the low lane and for the next 16
                // in the high lane. The stream wants the low lanes of o0, o1, o2 and then their
                // high lanes, so the middle store joins the low lane of o2 to the high lane of o0
                // (0x30).
                put(out, _mm256_permute2x128_si256(o0, o1, 0x20));
                put(out + 32, _mm256_permute2x128_si256(o2, o0, 0x30));
                put(out + 64, _mm256_permute2x128_si256(o1, o2, 0x31));
            } else {
                __m256i d[6];
                for (int k = 0; k < 6; ++k) d[k] = pick(interleave.twice[k], band);
                for (int k = 0; k < 6; k += 2) {
                    // The low lanes of the six vectors fill bytes 0 to 95, the first 16 rows
                    // twice; the high lanes fill 96 to 191. With k = 2 the stores go to 32 and
                    // 128.
                    put(out + 16 * k, _mm256_permute2x128_si256(d[k], d[k + 1], 0x20));
                    put(out + 96 + 16 * k, _mm256_permute2x128_si256(d[k], d[k + 1], 0x31));
                }
            }
        }
    }
}

#endif

// The widest path the processor runs.
KernelPath widest_path()
{
#if BAND_KERNELS_X86
    // Asked widest first, since a processor with AVX2 says yes to SSE2 as well.
    if (__builtin_cpu_supports("avx2")) return KernelPath::avx2;
    if (__builtin_cpu_supports("sse2")) return KernelPath::sse2;
#endif
    return KernelPath::plain;
}

// Asked at the first call; changed only by use_kernel_path.
KernelPath& chosen_path()
{
    // Set once, when first needed, and handed out by reference so that use_kernel_path can
    // overwrite it.
    static KernelPath path = widest_path();
    return path;
}

// Where the vector code is compiled out nothing calls these two, hence the attribute.
[[maybe_unused]] bool use_avx2() { return chosen_path() == KernelPath::avx2; }
// True on the avx2 path too, so that the SSE2 loops can take a block of 16 that an AVX2 loop
// leaves, and serve where there is no AVX2 loop.
[[maybe_unused]] bool use_sse2() { return chosen_path() != KernelPath::plain; }

}  // namespace

KernelPath kernel_path() { return chosen_path(); }

bool use_kernel_path(KernelPath path)
{
    // Rests on the enumerators standing from narrowest to widest. The comparison is with the
    // processor's limit, not the present choice, so a test can go down to plain and up again.
    if (static_cast<int>(path) > static_cast<int>(widest_path())) return false;
    chosen_path() = path;
    return true;
}

void upright_columns(const uint8_t* const rows[8], size_t row_bytes, uint8_t* out)
{
    size_t c = 0;
#if BAND_KERNELS_X86
    if (use_avx2()) upright_avx2(rows, row_bytes, out, c);
    if (use_sse2()) upright_sse2(rows, row_bytes, out, c);
#endif
    // With 55 byte columns on the avx2 path, AVX2 takes 0 to 31, SSE2 takes 32 to 47 and this
    // takes 48 to 54.
    upright_tail(rows, c, row_bytes, out);
}

void turned_bands_16(const uint8_t* bits, size_t row_bytes, size_t height, size_t column,
                     size_t first, size_t last, size_t repeat, uint8_t* bands, size_t stride)
{
    size_t r = first;
#if BAND_KERNELS_X86
    if (use_sse2()) turned_sse2(bits, row_bytes, height, column, r, last, repeat, bands, stride);
#endif
    turned_tail(bits, row_bytes, height, column, r, last, repeat, bands, stride);
}

void turned_bands_64(const uint8_t* bits, size_t row_bytes, size_t height, size_t column,
                     size_t first, size_t last, size_t repeat, uint8_t* bands, size_t stride)
{
    size_t r = first;
#if BAND_KERNELS_X86
    if (use_avx2()) turned_avx2(bits, row_bytes, height, column, r, last, repeat, bands, stride);
#endif
    // Each quarter starts from the same r, since turned_bands_16 works on its own copy. After the
    // AVX2 loop only the last few rows remain; on the other paths r is still first and the four
    // calls do everything.
    for (size_t quarter = 0; quarter < 4; ++quarter)
        turned_bands_16(bits, row_bytes, height, column + 16 * quarter, r, last, repeat,
                        bands + 16 * quarter * stride, stride);
}

void turned24_bands_16(const uint8_t* bits, size_t row_bytes, size_t height, size_t column,
                       size_t first, size_t last, size_t repeat, uint8_t* bands, size_t stride)
{
    size_t r = first;
#if BAND_KERNELS_X86
    // There is no SSE2 form, the byte shuffle being a later addition to the instruction set; on
    // the sse2 path the loop below does all rows.
    if (use_avx2()) turned24_avx2(bits, row_bytes, height, column, r, last, repeat, bands, stride);
#endif
    for (; r < last; ++r) {
        const uint8_t* row = bits + (height - 1 - r) * row_bytes + column;
        for (size_t b = 0; b < 16; ++b) {
            uint8_t* out = bands + b * stride + 3 * r * repeat;
            // The three bytes are repeated as a group, since together they are one column of 24
            // dots: a b c with repeat 2 gives a b c a b c, not a a b b c c. The twice masks follow
            // the same order.
            for (size_t t = 0; t < repeat; ++t)
                for (size_t g = 0; g < 3; ++g) *out++ = fixed_1a(uint8_t(~row[3 * b + g]));
        }
    }
}
