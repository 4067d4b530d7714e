// Painting a printer stream's dots onto the preview page, in three runs of
// the interpreter: one to learn the printer and the densest graphics, one to
// measure the page, one to paint it.
#include "printer/preview_page.h"

#include <algorithm>

#include "printer/escp_interpreter.h"

namespace {

// Turns a printer stream into a bitmap, interpreting it anew for each stage. The first run only
// fills the summary, from which the pin set and the Grid are fixed; measuring and painting then
// share both, so they agree on where each dot falls. Grid converts the interpreter's positions to
// pixels, rounding down, and each_dot widens every set bit to a box of at least one pixel each
// way.
struct Grid {
    int64_t x_dpi, y_dpi;
    size_t px(int64_t x) const { return size_t(x * x_dpi / ESCP_X_PER_INCH); }
    size_t py(int64_t y) const { return size_t(y * y_dpi / ESCP_Y_PER_INCH); }
};

// Calls paint(row0, row1, col0, col1) for every printed dot, as a box of pixels.
template <class Paint>
void each_dot(const Grid& grid, const DotBlock& block, Paint paint)
{
    const size_t bytes_per_column = size_t(block.dots_per_column / 8);
    for (size_t c = 0; c < block.columns; ++c) {
        const int64_t left = block.x + int64_t(c) * block.column_width;
        const size_t col0 = grid.px(left);
        // Neighbouring columns meet without gaps because both edges are rounded the same way. With
        // 60 dpi columns on a 72 dpi grid, column 4 runs from 4.8 to 6.0 and fills pixels 4 and 5.
        const size_t col1 = std::max(col0 + 1, grid.px(left + block.column_width));
        const uint8_t* column = block.data + c * bytes_per_column;
        for (int d = 0; d < block.dots_per_column; ++d) {
            if (!(column[d / 8] & (0x80u >> (d % 8)))) continue;
            const int64_t top = block.y + d * block.dot_pitch;
            const size_t row0 = grid.py(top);
            paint(row0, std::max(row0 + 1, grid.py(top + block.dot_pitch)), col0, col1);
        }
    }
}

}  // namespace

bool render_preview(const uint8_t* bytes, size_t n, PreviewPage& page, std::string& reason)
{
    EscpSummary summary;
    auto ignore = [](const DotBlock&) {};
    auto failed = [&]() {
        reason = summary.error + " at byte " + std::to_string(summary.error_offset);
        return false;
    };
    // Nine pins is provisional here; the summary of this run decides the pin set for the next two.
    if (!interpret_escp(bytes, n, PinSet::NINE, ignore, summary)) return failed();
    const PinSet pins = summary.twenty_four_dots ? PinSet::TWENTY_FOUR : PinSet::NINE;
    // A stream without graphics leaves densest at zero, and 120 is used instead.
    const Grid grid{summary.densest ? summary.densest : 120, pins == PinSet::NINE ? 72 : 180};

    size_t right = grid.px(ESCP_PAGE_WIDTH), bottom = 0;
    auto measure = [&](const DotBlock& b) {
        right = std::max(right, grid.px(b.x + int64_t(b.columns) * b.column_width));
        bottom = std::max(bottom, grid.py(b.y + b.dots_per_column * b.dot_pitch));
    };
    if (!interpret_escp(bytes, n, pins, measure, summary)) return failed();
    page.width = right;
    // At least one row, so that an empty stream still gives a page.
    page.height = std::max({bottom, grid.py(summary.final_y), size_t{1}});
    page.x_dpi = int(grid.x_dpi);
    page.y_dpi = int(grid.y_dpi);
    page.stride = (page.width + 7) / 8;
    // Clears any earlier content; painting only sets bits, so overprinted dots add up.
    page.ink.assign(page.stride * page.height, 0);

    auto paint = [&](const DotBlock& b) {
        each_dot(grid, b, [&](size_t row0, size_t row1, size_t col0, size_t col1) {
            for (size_t y = row0; y < row1; ++y)
                for (size_t x = col0; x < col1; ++x) page.ink[y * page.stride + x / 8] |= uint8_t(0x80u >> (x % 8));
        });
    };
    if (!interpret_escp(bytes, n, pins, paint, summary)) return failed();
    return true;
}
