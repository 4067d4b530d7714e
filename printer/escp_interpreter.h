// A small interpreter of ESC/P: it follows the print head through a printer
// byte stream and hands the dots of every graphics command to a sink. It
// knows the commands of bit-image streams: ESC @, ESC 0/1/2/3/A/J (line
// spacing and paper feed), ESC O and ESC N (perforation skip, no effect
// here), ESC * and ESC K/L/Y/Z (graphics), CR, LF, FF; other characters move
// the head one character (1/10 inch) to the right without drawing. ESC 2 is
// taken as the printers that TASSELIN's /I is for take it: it puts into
// force the spacing the last ESC A set (1/6 inch when none did); ESC A
// takes effect at once as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Head positions are counted in units that every spacing and density lands on.
constexpr int64_t ESCP_X_PER_INCH = 720;
constexpr int64_t ESCP_Y_PER_INCH = 1080;
// The sheet the preview shows: 8 inches of printable width, 11 inches a page.
constexpr int64_t ESCP_PAGE_WIDTH = 8 * ESCP_X_PER_INCH;
constexpr int64_t ESCP_PAGE_LENGTH = 11 * ESCP_Y_PER_INCH;

// A 9-pin printer feeds in 1/216 inch (ESC 3) and 1/72 inch (ESC A) and its
// dots are 1/72 inch apart; a 24-pin one feeds in 1/180 and 1/60 inch, its
// 8-dot graphics have dots 1/60 inch apart and its 24-dot graphics 1/180.
enum class PinSet { NINE, TWENTY_FOUR };

// One graphics command's dots: columns side by side from (x, y), each of
// dots_per_column dots (8 or 24) dot_pitch apart, bit 0x80 the top dot.
struct DotBlock {
    int64_t x = 0, y = 0;
    int64_t column_width = 0;  // in x units
    int64_t dot_pitch = 0;     // in y units
    int dots_per_column = 8;
    size_t columns = 0;
    const uint8_t* data = nullptr;  // columns * dots_per_column / 8 bytes
};

struct EscpSummary {
    bool twenty_four_dots = false;  // a 24-dot graphics command was seen
    int densest = 0;                // the highest graphics density, columns an inch
    int64_t final_y = 0;            // the head's last vertical position
    int form_feeds = 0;
    size_t error_offset = 0;
    std::string error;              // empty when the whole stream was understood
};

// Runs the stream; false (with error and its offset) at a command it does
// not know or one cut short by the end of the stream.
bool interpret_escp(const uint8_t* bytes, size_t n, PinSet pins,
                    const std::function<void(const DotBlock&)>& sink, EscpSummary& summary);
