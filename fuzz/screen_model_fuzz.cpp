// Fuzzes the screen model: any output, then a long run of plain lines and a
// repeat request, gives the same cells whether the scrolled-off lines are
// left out or not; the text display reads and restores every cell without
// fault.
#include "platform/terminal/screen_model.h"
#include "platform/terminal/text_display.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string snapshot(const ScreenModel &model)
{
    std::string s;
    for (int row = 0; row < model.rows; ++row)
        for (int col = 0; col < model.cols; ++col) {
            VTermScreenCell c = model_cell(model, row, col);
            s += std::to_string(c.chars[0]) + ',' + std::to_string(pc_attribute_of(model, c)) + ' ';
        }
    VTermPos pos = model_cursor(model);
    return s + std::to_string(pos.row) + ':' + std::to_string(pos.col);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string before(reinterpret_cast<const char *>(data), size);
    std::string lines;
    for (int i = 0; i < 120; ++i) {
        for (size_t j = 0; j < static_cast<size_t>(i * 13 % 90) && j < size; ++j) {
            char c = static_cast<char>(data[(i + j) % size]);
            lines += (c >= 0x20 && c != 0x7F) || c == '\t' ? c : '.';
        }
        lines += "\r\n";
    }
    ScreenModel fast(13, 40), reference(13, 40);
    reference.skip_scrolled_text = false;
    for (ScreenModel *m : {&fast, &reference}) {
        model_feed(*m, before.data(), before.size());
        model_feed(*m, lines.data(), lines.size());
        model_feed(*m, "\033[5b", 4); // repeats the last character written
    }
    if (snapshot(fast) != snapshot(reference))
        std::abort();

    display_attach(&fast, [](std::string_view) {});
    static uint16_t area[2000];
    display_save_rect(area, 5, -3, 12, 45);
    display_fill_rect(0x1F20, 5, -3, 12, 45);
    model_resize(fast, 8 + size % 20, 20 + size % 70);
    display_restore_rect(area, 5, -3, 12, 45);
    for (int col = -2; col < 2; ++col)
        display_read_cell(0, col);
    display_flush();
    display_attach(nullptr, nullptr);
    return 0;
}
