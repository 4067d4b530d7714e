// Fuzz target: any typed answer through every dialog's reading and checks,
// and the accepted numbers written back as the dialogs' defaults.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "chart/shell/answers.h"
#include "chart/shell/title_editor.h"

// The same answer goes to the setting, axis range, XY pair and position readers in turn, whatever
// the others made of it. Accepted range values and x positions are formatted, and the input's
// leading bytes are formatted once more as a raw double.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    const char* answer = text.c_str();
    char buffer[FORMAT_NUMBER_SIZE];

    int16_t setting = 0;
    read_setting(answer, 1, 5, setting);

    float lo = 0, hi = 0, inc = 0;
    if (read_axis_range(answer, lo, hi, inc)) {
        format_number(buffer, lo, 3);
        format_number(buffer, hi, 3);
        format_number(buffer, inc, 3);
    }

    XyPair pair{};
    // With 0 columns no index passes the check below, so accepting any pair there traps.
    for (int ncols : {0, 1, 3, 100}) {
        if (read_xy_pair(answer, ncols, pair) &&
            (pair.xcol < 0 || pair.xcol >= ncols || pair.ycol < 0 || pair.ycol >= ncols))
            __builtin_trap();
    }

    float x = 0, y = 0;
    int16_t rotation = 0;
    if (read_float_position(answer, x, y, rotation)) {
        // Negating the whole range test makes a NaN trap too.
        if (!(x >= -0.1f && x <= 1.1f && y >= -0.1f && y <= 0.7f)) __builtin_trap();
        format_number(buffer, x, 3);
    }

    double value = 0;
    if (size >= sizeof value) {
        std::memcpy(&value, data, sizeof value);
        format_number(buffer, value, 3);
        if (std::strlen(buffer) >= sizeof buffer) __builtin_trap();
    }
    return 0;
}
