// Boxes filled with an 8 x 8 pattern anchored to the screen, a row at a time.
//
// Row y of the pattern is the same 8 bytes of mask (one per x mod 8) all the
// way across the box, so a row is set 8 pixels at a time: the box's eight
// row masks, turned once so that their first byte is the box's first column,
// set each 8 pixels in place. Long rows that set one colour are one memset,
// rows that leave every pixel as it was are skipped. Most bars are narrower than
// 8 pixels: their rows are one masked 8-byte write each.
#include <cstdint>
#include <cstring>

#include "platform/graphics/column_memo.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/raster.h"

namespace {

uint64_t word_of(const uint8_t bytes[8])
{
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The first n bytes in memory order (n = 0 to 7).
uint64_t first_bytes(int n)
{
    uint8_t bytes[8] = {};
    std::memset(bytes, 0xFF, static_cast<size_t>(n));
    return word_of(bytes);
}

// The 8 pixels at p where written gives 0xFF: set to what the bytes of
// wanted hold (exclusive-or with them in xor_mode).
inline void write8(uint8_t* p, uint64_t written, uint64_t wanted, bool xor_mode)
{
    uint64_t old;
    std::memcpy(&old, p, sizeof old);
    const uint64_t now = xor_mode ? old ^ (wanted & written) : (old & ~written) | (wanted & written);
    std::memcpy(p, &now, sizeof now);
}

}  // namespace

void fill_pattern_box(int colour, int background, int mode, int, const uint8_t pattern[8], const GBox& box)
{
    const ClipRect r = screen_clip(box);
    if (r.empty())
        return;
    const uint8_t c = device_colour(colour);
    const bool opaque = background >= 0;
    const uint8_t b = opaque ? device_colour(background) : 0;
    const bool xor_mode = is_xor(mode);
    columns_may_change(r.x1, r.x2, r.y1, r.y2, c, xor_mode || (opaque && b != c));
    const uint64_t ones = 0x0101010101010101ull;
    const int count = r.x2 - r.x1 + 1;
    const int whole = count / 8 * 8;
    const uint64_t tail = first_bytes(count - whole);
    // For each row of the pattern (y mod 8), byte j for column r.x1 + j: the
    // pixels written, and what they become.
    uint64_t written[8], wanted[8];
    for (int row = 0; row < 8; ++row) {
        uint8_t bytes[8];
        for (int j = 0; j < 8; ++j) bytes[j] = (pattern[(r.x1 + j) & 7] & (0x80u >> row)) ? 0xFF : 0x00;
        const uint64_t set = word_of(bytes);
        written[row] = opaque ? ~0ull : set;
        wanted[row] = (c * ones & set) | (b * ones & ~set);
    }
    // The last 8 bytes of the framebuffer can take no 8-byte write past them.
    const uint8_t* end = framebuffer.pixels.data() + framebuffer.pixels.size();
    for (int y = r.y1; y <= r.y2; ++y) {
        const uint64_t mask = written[y & 7], now = wanted[y & 7];
        if (mask == 0 || (xor_mode && (now & mask) == 0))
            continue;
        uint8_t* p = pixel_address(r.x1, y);
        if (count >= 64 && mask == ~0ull && !xor_mode && now == uint8_t(now) * ones) {
            std::memset(p, uint8_t(now), static_cast<size_t>(count));
            continue;
        }
        for (int i = 0; i < whole; i += 8)
            write8(p + i, mask, now, xor_mode);
        if (whole == count)
            continue;
        uint8_t* q = p + whole;
        if (end - q >= 8) {
            // The bytes past the box are written back as they were.
            write8(q, mask & tail, now, xor_mode);
        } else {
            uint8_t m[8], v[8];
            std::memcpy(m, &mask, sizeof m);
            std::memcpy(v, &now, sizeof v);
            for (int j = 0; j < count - whole; ++j)
                if (m[j])
                    put_pixel(q + j, v[j], xor_mode);
        }
    }
}
