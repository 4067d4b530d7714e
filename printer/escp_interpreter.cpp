// The ESC/P interpreter: a table of commands, each with its argument count
// and what it does to the head.
#include "printer/escp_interpreter.h"

#include <cstdio>

namespace {

// Walks once through a stream of printer bytes, moving a model of the print head and passing each
// non-empty graphics block to the caller's sink at the head's place. Graphics commands are looked
// up in one table and spacing commands in another; a command found in neither, or cut short, ends
// the walk through fail. Lengths are checked before the bytes are read.
constexpr uint8_t ESC = 0x1B;

struct Head {
    PinSet pins;
    // Vertical places count 1080 to the inch, as the feeds below show, so that 1/216, 1/180, 1/72
    // and 1/60 inch are all whole numbers.
    int64_t x = 0, y = 0;
    int64_t line_spacing = ESCP_Y_PER_INCH / 6;
    int64_t set_spacing = ESCP_Y_PER_INCH / 6;  // the last ESC A, which ESC 2 puts into force
};

// 5 units on nine pins, otherwise 6: ESC 3 with 24 gives 120 or 144.
int64_t fine_feed(const Head& h) { return h.pins == PinSet::NINE ? 1080 / 216 : 1080 / 180; }
int64_t coarse_feed(const Head& h) { return h.pins == PinSet::NINE ? 1080 / 72 : 1080 / 60; }

// Graphics modes of ESC *: density in columns an inch and dots a column.
struct GraphicsMode {
    uint8_t mode;
    int density;
    int dots;
};

// ESC * refuses a mode that is not listed. dots must be a multiple of 8, since dots / 8 is the
// byte count of a column.
const GraphicsMode graphics_modes[] = {
    {0, 60, 8},   {1, 120, 8},  {2, 120, 8},  {3, 240, 8},  {4, 80, 8},   {5, 72, 8},
    {6, 90, 8},   {7, 144, 8},  {32, 60, 24}, {33, 120, 24}, {38, 90, 24}, {39, 180, 24},
    {40, 360, 24},
};

const GraphicsMode* find_mode(uint8_t mode)
{
    for (const GraphicsMode& m : graphics_modes)
        if (m.mode == mode) return &m;
    return nullptr;
}

// ESC K, L, Y, Z: ESC * with modes 0 to 3.
uint8_t letter_mode(uint8_t letter)
{
    switch (letter) {
    case 'K': return 0;
    case 'L': return 1;
    case 'Y': return 2;
    // Stands for Z; the caller passes no other letter.
    default: return 3;
    }
}

// Commands with fixed arguments that only change the head's spacing or place.
struct SpacingCommand {
    uint8_t letter;
    int arguments;
    void (*apply)(Head& h, uint8_t argument);
};

// ESC @ keeps the pins and y, as the paper does not move back, and resets x and both spacings. ESC
// 3 leaves set_spacing alone, so after A 8, then 3 24, ESC 2 brings back the spacing of A 8. N is
// listed so that its argument is skipped, not taken for text.
const SpacingCommand spacing_commands[] = {
    {'@', 0, [](Head& h, uint8_t) { h = Head{h.pins, 0, h.y}; }},
    {'0', 0, [](Head& h, uint8_t) { h.line_spacing = ESCP_Y_PER_INCH / 8; }},
    {'1', 0, [](Head& h, uint8_t) { h.line_spacing = 7 * ESCP_Y_PER_INCH / 72; }},
    {'2', 0, [](Head& h, uint8_t) { h.line_spacing = h.set_spacing; }},
    {'3', 1, [](Head& h, uint8_t n) { h.line_spacing = n * fine_feed(h); }},
    {'A', 1, [](Head& h, uint8_t n) { h.line_spacing = h.set_spacing = n * coarse_feed(h); }},
    {'J', 1, [](Head& h, uint8_t n) { h.y += n * fine_feed(h); }},
    {'O', 0, [](Head&, uint8_t) {}},
    {'N', 1, [](Head&, uint8_t) {}},
};

// The message, with %s standing for the byte as a character or in hex.
bool fail(EscpSummary& summary, size_t offset, const char* what, uint8_t byte)
{
    char name[8], text[80];
    if (byte >= 0x21 && byte < 0x7F)
        std::snprintf(name, sizeof name, "%c", byte);
    else
        std::snprintf(name, sizeof name, "0x%02X", byte);
    // what serves as the format, so it must be a literal with at most one %s; a longer text is cut
    // to fit.
    std::snprintf(text, sizeof text, what, name);
    summary.error = text;
    summary.error_offset = offset;
    return false;
}

}  // namespace

// The blocks point into bytes, which must outlive their use. On failure the sink has already had
// the blocks before the error.
bool interpret_escp(const uint8_t* bytes, size_t n, PinSet pins,
                    const std::function<void(const DotBlock&)>& sink, EscpSummary& summary)
{
    summary = EscpSummary{};
    Head head{pins};
    size_t i = 0;
    while (i < n) {
        // Errors report where the command began, not the byte at which it failed.
        const size_t start = i;
        const uint8_t byte = bytes[i++];
        if (byte == '\r') {
            head.x = 0;
        } else if (byte == '\n') {
            head.x = 0;
            head.y += head.line_spacing;
        } else if (byte == '\f') {
            head.x = 0;
            // Goes to the next multiple of the page length; a head exactly at a page top still
            // moves a whole page.
            head.y = (head.y / ESCP_PAGE_LENGTH + 1) * ESCP_PAGE_LENGTH;
            ++summary.form_feeds;
        } else if (byte >= 0x20 && byte != 0x7F) {
            head.x += ESCP_X_PER_INCH / 10;
        } else if (byte == ESC) {
            if (i >= n) return fail(summary, start, "the stream ends inside a command", 0);
            const uint8_t letter = bytes[i++];
            const GraphicsMode* mode = nullptr;
            if (letter == '*') {
                if (i >= n) return fail(summary, start, "the stream ends inside ESC %s", letter);
                mode = find_mode(bytes[i]);
                if (mode == nullptr) return fail(summary, start, "unknown graphics mode ESC * %s", bytes[i]);
                ++i;
            } else if (letter == 'K' || letter == 'L' || letter == 'Y' || letter == 'Z') {
                mode = find_mode(letter_mode(letter));
            }
            if (mode != nullptr) {
                if (i + 2 > n) return fail(summary, start, "the stream ends inside ESC %s", letter);
                // Low byte first: 0x2C 0x01 is 44 + 256 = 300 columns, which in a 24-dot mode take
                // 900 bytes.
                const size_t columns = bytes[i] | size_t{bytes[i + 1]} << 8;
                i += 2;
                const size_t length = columns * size_t(mode->dots / 8);
                // Compared with what is left, so no sum can overflow.
                if (length > n - i) return fail(summary, start, "the stream ends inside ESC %s", letter);
                DotBlock block;
                block.x = head.x;
                block.y = head.y;
                block.column_width = ESCP_X_PER_INCH / mode->density;
                block.dots_per_column = mode->dots;
                block.dot_pitch = mode->dots == 24 ? ESCP_Y_PER_INCH / 180 : coarse_feed(head);
                block.columns = columns;
                block.data = bytes + i;
                // An empty block is not passed on, yet its mode still counts in the summary below.
                if (columns > 0) sink(block);
                i += length;
                head.x += int64_t(columns) * block.column_width;
                if (mode->dots == 24) summary.twenty_four_dots = true;
                if (mode->density > summary.densest) summary.densest = mode->density;
                continue;
            }
            const SpacingCommand* command = nullptr;
            for (const SpacingCommand& c : spacing_commands)
                if (c.letter == letter) command = &c;
            if (command == nullptr) return fail(summary, start, "unknown command ESC %s", letter);
            if (i + size_t(command->arguments) > n)
                return fail(summary, start, "the stream ends inside ESC %s", letter);
            command->apply(head, command->arguments ? bytes[i] : 0);
            i += size_t(command->arguments);
        }
        // other control characters (NUL, BEL, ...) leave the head where it is
    }
    // Reached only when the whole stream was understood; after an error final_y keeps its initial
    // value.
    summary.final_y = head.y;
    return true;
}
