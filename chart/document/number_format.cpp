// The data file's float text: "%f" kept where it is exact enough.
#include "chart/document/number_format.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool same_float(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

int format_value(char (&out)[VALUE_TEXT_SIZE], float v)
{
    int n = std::snprintf(out, sizeof out, "%f", static_cast<double>(v));
    if (n > 0 && n < static_cast<int>(sizeof out) && same_float(std::strtof(out, nullptr), v))
        return n;
    std::to_chars_result r = std::to_chars(out, out + sizeof out - 1, v);
    *r.ptr = '\0';
    return static_cast<int>(r.ptr - out);
}
