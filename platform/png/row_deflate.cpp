// Greedy matching over a window of the last rows, written with the fixed
// Huffman codes of deflate: the codes of every literal and length are tables
// made at compile time, those of the few distances made once a stream.
#include "platform/png/row_deflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/png/png_checksums.h"

namespace {

constexpr size_t MIN_MATCH = 3, MAX_MATCH = 258;
constexpr size_t MAX_DISTANCE = 32768;
constexpr size_t MAX_ROWS_BACK = 8;
constexpr size_t WIDE_LOAD = 16;  // bytes compared at once

// A code as it goes into the stream: Huffman codes start from their highest
// bit, the stream is filled from the lowest, so each code is kept reversed,
// with its extra bits above it.
struct Code {
    uint32_t bits = 0;
    uint32_t count = 0;
};

constexpr uint32_t reversed(uint32_t code, uint32_t count)
{
    uint32_t r = 0;
    for (uint32_t i = 0; i < count; ++i) r |= ((code >> i) & 1) << (count - 1 - i);
    return r;
}

// The fixed literal/length code: symbols 0 to 287.
constexpr Code fixed_code(uint32_t symbol)
{
    if (symbol < 144) return {reversed(0x30 + symbol, 8), 8};
    if (symbol < 256) return {reversed(0x190 + symbol - 144, 9), 9};
    if (symbol < 280) return {reversed(symbol - 256, 7), 7};
    return {reversed(0xC0 + symbol - 280, 8), 8};
}

constexpr uint16_t LENGTH_BASE[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t LENGTH_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t DISTANCE_BASE[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
                                        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t DISTANCE_EXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

constexpr std::array<Code, 256> make_literals()
{
    std::array<Code, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) t[i] = fixed_code(i);
    return t;
}

// Lengths 3 to 258, each by the highest symbol whose base it reaches (258
// has a symbol of its own).
constexpr std::array<Code, MAX_MATCH + 1> make_lengths()
{
    std::array<Code, MAX_MATCH + 1> t{};
    for (uint32_t length = MIN_MATCH; length <= MAX_MATCH; ++length) {
        uint32_t i = 28;
        while (LENGTH_BASE[i] > length) --i;
        const Code symbol = fixed_code(257 + i);
        t[length] = {symbol.bits | (length - LENGTH_BASE[i]) << symbol.count, symbol.count + LENGTH_EXTRA[i]};
    }
    return t;
}

constexpr std::array<Code, 256> LITERALS = make_literals();
constexpr std::array<Code, MAX_MATCH + 1> LENGTHS = make_lengths();
constexpr Code END_OF_BLOCK = fixed_code(256);

// The fixed distance code: five bits, then the extra bits.
Code distance_code(size_t distance)
{
    uint32_t i = 29;
    while (DISTANCE_BASE[i] > distance) --i;
    return {reversed(i, 5) | uint32_t(distance - DISTANCE_BASE[i]) << 5, 5u + DISTANCE_EXTRA[i]};
}

// Which of the sixteen bytes from a equal those from b: bit i for byte i.
inline unsigned same_bytes(const uint8_t* a, const uint8_t* b)
{
#if defined(__SSE2__)
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
#else
    unsigned same = 0;
    for (unsigned i = 0; i < WIDE_LOAD; ++i) same |= unsigned(a[i] == b[i]) << i;
    return same;
#endif
}

constexpr unsigned ALL_SAME = (1u << WIDE_LOAD) - 1;

// How many bytes from a equal those from b, at most limit; reads up to
// WIDE_LOAD - 1 bytes past the limit.
inline size_t match_length(const uint8_t* a, const uint8_t* b, size_t limit)
{
    for (size_t n = 0; n < limit; n += WIDE_LOAD) {
        const unsigned same = same_bytes(a + n, b + n);
        if (same != ALL_SAME) return std::min(limit, n + size_t(std::countr_one(same)));
    }
    return limit;
}

}  // namespace

RowDeflate::RowDeflate(size_t row_bytes, size_t pixel_bytes) : row_bytes_(row_bytes)
{
    pixel_bytes = std::clamp<size_t>(pixel_bytes, 1, row_bytes);
    rows_back_ = std::min(MAX_ROWS_BACK, MAX_DISTANCE / row_bytes);
    history_ = std::max(rows_back_ * row_bytes, pixel_bytes);
    // Room for the history, a match's look ahead and a row, and as much again
    // so that the window slides back at most every other row.
    capacity_ = 2 * (history_ + MAX_MATCH + row_bytes);
    window_.assign(capacity_ + WIDE_LOAD, 0);
    // A run of the pixel before, then the same place 1, 2, ... rows above:
    // the shorter distance first, since it wins a tie.
    distance_[distances_++] = pixel_bytes;
    for (size_t k = 1; k <= rows_back_; ++k) distance_[distances_++] = k * row_bytes;
    for (size_t i = 0; i < distances_; ++i) {
        const Code c = distance_code(distance_[i]);
        distance_bits_[i] = c.bits;
        distance_count_[i] = c.count;
    }
    // The zlib header (deflate, a 32 KiB window, the fastest level), then
    // the one block: final, fixed codes.
    reserve_output(2);
    out_[out_size_++] = 0x78;
    out_[out_size_++] = 0x01;
    put(0b011, 3);
}

uint8_t* RowDeflate::next_row()
{
    if (filled_ + row_bytes_ > capacity_) {
        // Keep what is still to be encoded and the history before it.
        sum_rows();
        const size_t keep = next_ - std::min(next_, history_);
        std::memmove(window_.data(), window_.data() + keep, filled_ - keep);
        filled_ -= keep;
        summed_ -= keep;
        next_ -= keep;
        start_ += keep;
    }
    return window_.data() + filled_;
}

void RowDeflate::add_row()
{
    filled_ += row_bytes_;
    // The checksum in spans of a few KiB: a call a row costs more than the
    // sums of a narrow row.
    if (filled_ - summed_ >= 4096) sum_rows();
    // Each byte is encoded once a whole match could follow it.
    if (filled_ - next_ > MAX_MATCH) encode(filled_ - MAX_MATCH);
}

void RowDeflate::sum_rows()
{
    adler_ = adler32_update(adler_, window_.data() + summed_, filled_ - summed_);
    summed_ = filled_;
}

void RowDeflate::finish()
{
    sum_rows();
    encode(filled_);
    put(END_OF_BLOCK.bits, END_OF_BLOCK.count);
    reserve_output(8);
    while (bit_count_ > 0) {  // the last bits, the byte filled up with zeros
        out_[out_size_++] = uint8_t(bits_);
        bits_ >>= 8;
        bit_count_ -= std::min(bit_count_, 8u);
    }
    for (int shift = 24; shift >= 0; shift -= 8) out_[out_size_++] = uint8_t(adler_ >> shift);
}

void RowDeflate::take_output(size_t count)
{
    std::memmove(out_.data(), out_.data() + count, out_size_ - count);
    out_size_ -= count;
}

void RowDeflate::reserve_output(size_t count)
{
    if (out_.size() < out_size_ + count) out_.resize(std::max(out_size_ + count, 2 * out_.size()));
}

void RowDeflate::put(uint32_t bits, unsigned count)
{
    bits_ |= uint64_t(bits) << bit_count_;
    bit_count_ += count;
    if (bit_count_ >= 32) {
        reserve_output(4);
        for (int i = 0; i < 4; ++i) out_[out_size_++] = uint8_t(bits_ >> 8 * i);
        bits_ >>= 32;
        bit_count_ -= 32;
    }
}

void RowDeflate::encode(size_t end)
{
    // At most nine bits a byte (a literal), and a match of 31 bits for at
    // least three; a last match may reach MAX_MATCH past the end.
    reserve_output((end - std::min(end, next_) + MAX_MATCH) * 9 / 8 + 8);
    // Kept in locals: stores through the output bytes could otherwise alias
    // the members and reload them at every code.
    const uint8_t* window = window_.data();
    uint8_t* out = out_.data() + out_size_;
    uint64_t bits = bits_;
    unsigned bit_count = bit_count_;
    size_t at = next_;
    const auto emit = [&](uint32_t code, unsigned count) {
        bits |= uint64_t(code) << bit_count;
        bit_count += count;
        if (bit_count >= 32) {
            for (int i = 0; i < 4; ++i) *out++ = uint8_t(bits >> 8 * i);
            bits >>= 32;
            bit_count -= 32;
        }
    };
    size_t usable = usable_;
    size_t literals_until = at;  // places known to match nothing
    while (at < end) {
        const uint8_t* here = window + at;
        if (at < literals_until) {
            emit(LITERALS[*here].bits, LITERALS[*here].count);
            ++at;
            continue;
        }
        // The rows above come into reach as the first rows go by.
        while (usable < distances_ && distance_[usable] <= start_ + at) ++usable;
        const size_t limit = std::min(MAX_MATCH, filled_ - at);
        // Sixteen bytes at every distance at once: the length of each match
        // up to sixteen, the shorter distance winning a tie.
        // (The first byte that differs, as a bit: the higher, the longer.)
        unsigned same[MAX_ROWS_BACK + 1];
        unsigned first_differing = 1;
        size_t which = 0;
        for (size_t c = 0; c < usable; ++c) {
            const unsigned s = same_bytes(here, here - distance_[c]);
            same[c] = s;
            const unsigned differing = (s + 1) & ~s;
            if (differing > first_differing) first_differing = differing, which = c;
        }
        size_t best = std::min(size_t(std::countr_zero(first_differing)), limit);
        // Those that hold all sixteen go on; only one that also holds the
        // byte after the best so far can be longer.
        const bool go_on = best == WIDE_LOAD;
        for (size_t c = which; go_on && c < usable && best < limit; ++c) {
            const uint8_t* there = here - distance_[c];
            if (same[c] != ALL_SAME || (best > WIDE_LOAD && here[best] != there[best])) continue;
            const size_t length = WIDE_LOAD + match_length(here + WIDE_LOAD, there + WIDE_LOAD, limit - WIDE_LOAD);
            if (length > best) best = length, which = c;
        }
        if (best >= MIN_MATCH) {
            const Code& l = LENGTHS[best];
            emit(l.bits | distance_bits_[which] << l.count, l.count + distance_count_[which]);
            at += best;
        } else {
            emit(LITERALS[*here].bits, LITERALS[*here].count);
            ++at;
            // The places after it no distance can match three bytes at are
            // literals too, as far as the sixteen bytes tell (once every
            // distance is in reach).
            unsigned possible = usable < distances_ ? ALL_SAME : 0;
            for (size_t c = 0; c < usable; ++c) possible |= same[c] & same[c] >> 1 & same[c] >> 2;
            literals_until = at + size_t(std::countr_zero(possible >> 1 | 1u << (WIDE_LOAD - 3)));
        }
    }
    usable_ = usable;
    next_ = at;
    bits_ = bits;
    bit_count_ = bit_count;
    out_size_ = size_t(out - out_.data());
}
