// The data file's float text: "%f" kept where it is exact enough.
#include "chart/document/number_format.h"

#include <charconv>
#include <cstring>

namespace {
bool same_float(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

// to_chars in fixed form with six decimals writes what "%f" writes, without
// the C library's locale and much faster; from_chars reads as strtof does.
int format_value(char (&out)[VALUE_TEXT_SIZE], float v)
{
    char* end = out + sizeof out - 1;
    std::to_chars_result r = std::to_chars(out, end, static_cast<double>(v), std::chars_format::fixed, 6);
    float back = 0;
    if (r.ec == std::errc{} && std::from_chars(out, r.ptr, back).ec == std::errc{} && same_float(back, v)) {
        *r.ptr = '\0';
        return static_cast<int>(r.ptr - out);
    }
    r = std::to_chars(out, end, v);
    *r.ptr = '\0';
    return static_cast<int>(r.ptr - out);
}
