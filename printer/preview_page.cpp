// Painting a printer stream's dots onto the preview pages, in three runs of
// the interpreter: one to learn the printer and the densest graphics, one to
// measure the pages, one to paint them a page at a time. The head only ever
// moves down the paper, so a page is complete once a dot falls below it.
#include "printer/preview_page.h"

#include <algorithm>

#include "platform/png/png_limits.h"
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

Grid grid_of(const PreviewPlan& plan) { return Grid{plan.x_dpi, plan.y_dpi}; }
PinSet pins_of(const PreviewPlan& plan) { return plan.twenty_four_pins ? PinSet::TWENTY_FOUR : PinSet::NINE; }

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

// The page being painted: its rows from first_row, growing as dots reach
// them; rows below the page (a dot box that crosses the sheet's end) are
// carried over to the next.
struct PageInPaint {
    const PreviewPlan& plan;
    const std::function<bool(const PreviewPage&, size_t)>& take;
    PreviewPage page;
    size_t index = 0, first_row = 0;
    bool failed = false;

    void start()
    {
        page.height = index + 1 < plan.pages ? plan.page_height : plan.height - index * plan.page_height;
    }
    void hand_over()
    {
        std::vector<uint8_t> carried;
        if (page.rows() > page.height) {
            carried.assign(page.ink.begin() + std::ptrdiff_t(page.height * page.stride), page.ink.end());
            page.ink.resize(page.height * page.stride);
        }
        if (!failed && !take(page, index)) failed = true;
        page.ink = std::move(carried);
        first_row += page.height;
        ++index;
        start();
    }
    // A graphics command whose top is below this page: the page is done,
    // and so is every one before the command's.
    void move_to(size_t top_row)
    {
        while (top_row >= first_row + page.height && index + 1 < plan.pages) hand_over();
    }
    // Dots of the command begun on this page, its lower ones below it perhaps.
    void paint(size_t row0, size_t row1, size_t col0, size_t col1)
    {
        const size_t rows = row1 - first_row;
        if (rows > page.rows()) page.ink.resize(rows * page.stride, 0);
        for (size_t y = row0 - first_row; y < rows; ++y)
            for (size_t x = col0; x < col1; ++x) page.ink[y * page.stride + x / 8] |= uint8_t(0x80u >> (x % 8));
    }
};

}  // namespace

bool plan_preview(const uint8_t* bytes, size_t n, PreviewPlan& plan, std::string& reason)
{
    EscpSummary summary;
    auto ignore = [](const DotBlock&) {};
    auto failed = [&]() {
        reason = summary.error + " at byte " + std::to_string(summary.error_offset);
        return false;
    };
    if (!interpret_escp(bytes, n, PinSet::NINE, ignore, summary)) return failed();
    plan.twenty_four_pins = summary.twenty_four_dots;
    plan.x_dpi = summary.densest ? summary.densest : 120;
    plan.y_dpi = plan.twenty_four_pins ? 180 : 72;
    const Grid grid = grid_of(plan);

    size_t right = grid.px(ESCP_PAGE_WIDTH), bottom = 0;
    auto measure = [&](const DotBlock& b) {
        right = std::max(right, grid.px(b.x + int64_t(b.columns) * b.column_width));
        bottom = std::max(bottom, grid.py(b.y + b.dots_per_column * b.dot_pitch));
    };
    if (!interpret_escp(bytes, n, pins_of(plan), measure, summary)) return failed();
    plan.width = right;
    if (plan.width > PNG_MAX_SIDE) {
        reason = "its widest line is " + std::to_string(plan.width) + " dots across, more than the " +
                 std::to_string(PNG_MAX_SIDE) + " of a preview page";
        return false;
    }
    plan.height = std::max({bottom, grid.py(summary.final_y), size_t{1}});
    plan.page_height = grid.py(ESCP_PAGE_LENGTH);
    plan.pages = (plan.height + plan.page_height - 1) / plan.page_height;
    return true;
}

bool paint_preview(const uint8_t* bytes, size_t n, const PreviewPlan& plan,
                   const std::function<bool(const PreviewPage&, size_t)>& take)
{
    PageInPaint paper{plan, take, {}};
    paper.page.width = plan.width;
    paper.page.x_dpi = plan.x_dpi;
    paper.page.y_dpi = plan.y_dpi;
    paper.page.stride = (plan.width + 7) / 8;
    paper.start();
    const Grid grid = grid_of(plan);
    auto paint = [&](const DotBlock& b) {
        if (paper.failed) return;
        paper.move_to(grid.py(b.y));
        each_dot(grid, b, [&](size_t row0, size_t row1, size_t col0, size_t col1) {
            paper.paint(row0, row1, col0, col1);
        });
    };
    EscpSummary summary;
    interpret_escp(bytes, n, pins_of(plan), paint, summary);
    while (!paper.failed && paper.index < plan.pages) paper.hand_over();
    return !paper.failed;
}
