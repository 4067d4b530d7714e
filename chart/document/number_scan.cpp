// The number conversions of the data file.
#include "chart/document/number_scan.h"

#include <cmath>
#include <cstdlib>

namespace {
bool is_space(char c)
{
    // The NUL that ends the text is not in this set, so skip_space stops there by itself.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}

const char* skip_space(const char* text)
{
    while (is_space(*text))
        ++text;
    return text;
}

const char* scan_float(const char* text, float* value)
{
    const char* start = skip_space(text);
    char* end = nullptr;
    float v = std::strtof(start, &end);
    // strtof turns 1e39 into infinity. On either refusal *value keeps what the caller had put
    // there, which is how an unreadable field stays missing in add_row.
    if (end == start || !std::isfinite(v))
        return nullptr;
    *value = v;
    return end;
}

const char* scan_int16(const char* text, int16_t* value)
{
    const char* start = skip_space(text);
    char* end = nullptr;
    long v = std::strtol(start, &end, 10);
    if (end == start)
        return nullptr;
    // strtol already saturates on overflow, so 99999999999 ends as 32767 whatever the width of
    // long.
    if (v > INT16_MAX)
        v = INT16_MAX;
    if (v < INT16_MIN)
        v = INT16_MIN;
    *value = static_cast<int16_t>(v);
    return end;
}

const char* scan_literal(const char* text, char c)
{
    text = skip_space(text);
    return *text == c ? text + 1 : nullptr;
}
