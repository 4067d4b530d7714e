// A number written with a given count of significant digits, in fixed point.
#include <cmath>
#include <cstdio>

#include "chart/shell/title_editor.h"

char* format_number(char* buffer, double value, int digits)
{
    double m = std::fabs(value) > 1e-5 ? 1.01 * std::fabs(value) : 1.0;
    double d = digits - (std::floor(std::log10(m)) + 1);
    if (!(d > 0)) d = 0;     // also for an infinite value, whose log is infinite
    if (d > 60) d = 60;      // more decimals than a float has digits say nothing
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", static_cast<int>(d));
    // Finite doubles beyond 1e300 would need more room than promised: write
    // them in exponent form rather than past the buffer.
    if (std::fabs(value) >= 1e300 && std::isfinite(value)) std::snprintf(format, sizeof format, "%%e");
    std::snprintf(buffer, FORMAT_NUMBER_SIZE, format, value);
    return buffer;
}
