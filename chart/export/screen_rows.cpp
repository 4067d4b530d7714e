// Reading the screen row by row for the picture writers.
#include "chart/export/screen_rows.h"

#include <algorithm>
#include <array>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"

namespace {

#ifdef __SSE2__
// Each byte with its bits in the other order: a byte mask gives the first
// pixel in its lowest bit, a row byte wants it in its highest.
constexpr std::array<uint8_t, 256> REVERSED = [] {
    std::array<uint8_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned j = 0; j < 8; ++j)
            if (b & (1u << j)) table[b] |= uint8_t(0x80u >> j);
    return table;
}();
#endif

}  // namespace

int screen_width() { return display_box.x2 + 1; }
int screen_height() { return display_box.y2 + 1; }

void read_screen_row(int y, uint8_t* row, size_t row_bytes)
{
    const int width = screen_width();
    const uint8_t background = uint8_t(colour_table[0]);
    // Bytes wholly on the screen are packed straight from the row of the
    // framebuffer (what read_dot gives for each pixel), eight pixels by eight
    // comparisons without a branch where there are no vector comparisons.
    const bool on_screen = y >= 0 && y < framebuffer.height && width <= framebuffer.width;
    const size_t whole = on_screen ? std::min(row_bytes, size_t(width > 0 ? width : 0) / 8) : 0;
    const uint8_t* pixels = on_screen ? framebuffer.pixels.data() + size_t(y) * size_t(framebuffer.width) : nullptr;
    size_t i = 0;
#ifdef __SSE2__
    // Sixteen pixels a step: one comparison of bytes, one mask of bits.
    const __m128i paper = _mm_set1_epi8(char(background));
    for (; i + 2 <= whole; i += 2) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 8 * i));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(p, paper)));
        row[i] = REVERSED[mask & 0xFF];
        row[i + 1] = REVERSED[mask >> 8];
    }
#endif
    for (; i < whole; ++i) {
        const uint8_t* p = pixels + 8 * i;
        unsigned byte = 0;
        for (int j = 0; j < 8; ++j)
            byte = (byte << 1) | unsigned(p[j] == background);
        row[i] = uint8_t(byte);
    }
    for (i = whole; i < row_bytes; ++i) {
        uint8_t byte = 0;
        for (int j = 0; j < 8; ++j) {
            int x = int(8 * i) + j;
            if (x < width && (read_dot(x, y) & 0xFF) == background) byte |= uint8_t(0x80u >> j);
        }
        row[i] = byte;
    }
}
