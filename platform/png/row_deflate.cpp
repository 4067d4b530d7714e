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

// How many bytes from a equal those from b, at most limit; reads up to
// WIDE_LOAD - 1 bytes past the limit.
inline size_t match_length(const uint8_t* a, const uint8_t* b, size_t limit)
{
    for (size_t n = 0; n < limit; n += WIDE_LOAD) {
#if defined(__SSE2__)
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + n));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + n));
        const unsigned same = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
        if (same != 0xFFFF) return std::min(limit, n + size_t(std::countr_one(same)));
#else
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (const uint64_t differ = x ^ y) {
            const int same_bits = std::endian::native == std::endian::little ? std::countr_zero(differ) : std::countl_zero(differ);
            return std::min(limit, n + size_t(same_bits) / 8);
        }
        if (n + 8 >= limit) return limit;
        std::memcpy(&x, a + n + 8, 8);
        std::memcpy(&y, b + n + 8, 8);
        if (const uint64_t differ = x ^ y) {
            const int same_bits = std::endian::native == std::endian::little ? std::countr_zero(differ) : std::countl_zero(differ);
            return std::min(limit, n + 8 + size_t(same_bits) / 8);
        }
#endif
    }
    return limit;
}

// How many of the 14 places from p no distance can match three bytes at:
// one comparison of sixteen bytes a distance decides them all, where the
// search at each place would try every distance.
inline size_t places_without_match(const uint8_t* p, const size_t* distances, size_t count)
{
#if defined(__SSE2__)
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned possible = 0;
    for (size_t c = 0; c < count; ++c) {
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - distances[c]));
        const unsigned same = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
        possible |= same & same >> 1 & same >> 2;
    }
    return size_t(std::countr_zero(possible | 1u << 14));
#else
    (void)p, (void)distances, (void)count;
    return 0;
#endif
}

}  // namespace

RowDeflate::RowDeflate(size_t row_bytes) : row_bytes_(row_bytes)
{
    rows_back_ = std::min(MAX_ROWS_BACK, MAX_DISTANCE / row_bytes);
    history_ = std::max<size_t>(rows_back_ * row_bytes, 1);
    // Room for the history, a match's look ahead and a row, and as much again
    // so that the window slides back at most every other row.
    capacity_ = 2 * (history_ + MAX_MATCH + row_bytes);
    window_.assign(capacity_ + WIDE_LOAD, 0);
    // A run of the byte before, then the same place 1, 2, ... rows above:
    // the shorter distance first, since it wins a tie.
    distance_[distances_++] = 1;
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
    size_t lead = lead_;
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
        size_t best = MIN_MATCH - 1, which = 0;
        // The distance of the last match first: a hatch or a run of equal
        // rows matches at one distance for many matches in a row.
        if (lead < usable) {
            const size_t length = match_length(here, here - distance_[lead], limit);
            if (length > best) best = length, which = lead;
        }
        // Only a match that also holds the byte after the best so far can be
        // longer: most guesses end at that one comparison (the lead's among
        // them, which ends there).
        for (size_t c = 0; c < usable && best < limit; ++c) {
            const uint8_t* there = here - distance_[c];
            if (here[best] != there[best]) continue;
            const size_t length = match_length(here, there, limit);
            if (length > best) best = length, which = c;
        }
        if (best >= MIN_MATCH) {
            const Code& l = LENGTHS[best];
            emit(l.bits | distance_bits_[which] << l.count, l.count + distance_count_[which]);
            at += best;
            lead = which;
        } else {
            emit(LITERALS[*here].bits, LITERALS[*here].count);
            ++at;
            // Where one place matches nothing, the next often do not either.
            literals_until = at + places_without_match(here + 1, distance_, usable);
        }
    }
    usable_ = usable;
    lead_ = lead;
    next_ = at;
    bits_ = bits;
    bit_count_ = bit_count;
    out_size_ = size_t(out - out_.data());
}
