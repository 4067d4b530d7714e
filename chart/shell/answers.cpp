// Numbers read from typed answers, and the range checks of the dialogs.
#include "chart/shell/answers.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Reads numbers from typed text in two layers. The scan functions move the caller's pointer past
// what they read; the read functions chain them, check the ranges and write their results only
// once everything has passed, so a refused answer leaves the old values alone. Text left over
// after the last number is ignored.
bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void skip_blanks(const char*& p)
{
    while (is_blank(*p)) ++p;
}

}  // namespace

// On failure value is unchanged, but p has already moved past the blanks.
bool scan_int(const char*& p, long long& value)
{
    skip_blanks(p);
    const char* q = p;
    bool negative = false;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    if (*q < '0' || *q > '9') return false;
    // Past the int range the exact value no longer matters: keep it there.
    constexpr long long beyond = static_cast<long long>(INT_MAX) + 1;
    long long v = 0;
    for (; *q >= '0' && *q <= '9'; ++q) {
        // Digits are still consumed once v has passed the limit, but no longer added, so v cannot
        // overflow. 4294967299 ends as 2147483648 and is not mistaken for 3.
        if (v <= beyond) v = v * 10 + (*q - '0');
    }
    if (v > beyond) v = beyond;
    value = negative ? -v : v;
    p = q;
    return true;
}

bool scan_float(const char*& p, float& value)
{
    skip_blanks(p);
    char* end = nullptr;
    float v = std::strtof(p, &end);
    // strtof leaves end at the start when it finds no number. It also accepts "inf" and "nan",
    // which callers must refuse.
    if (end == p) return false;
    value = v;
    p = end;
    return true;
}

bool scan_comma(const char*& p)
{
    skip_blanks(p);
    if (*p != ',') return false;
    ++p;
    return true;
}

bool read_setting(const char* text, int lo, int hi, int16_t& value)
{
    long long v = 0;
    if (!scan_int(text, v) || v < lo || v > hi) return false;
    // Loses nothing as long as lo and hi themselves fit 16 bits.
    value = static_cast<int16_t>(v);
    return true;
}

bool read_axis_range(const char* text, float& lo, float& hi, float& inc)
{
    float a = 0, b = 0, c = 0;
    if (!scan_float(text, a) || !scan_comma(text) || !scan_float(text, b) ||
        !scan_comma(text) || !scan_float(text, c))
        return false;
    // A number too large for a float reads as infinite: no scale can hold it.
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) return false;
    if (!(b > a) || !(c > 0)) return false;
    lo = a;
    hi = b;
    inc = c;
    return true;
}

bool read_xy_pair(const char* text, int ncols, XyPair& pair)
{
    long long x = 0, y = 0;
    if (!scan_int(text, x) || !scan_comma(text) || !scan_int(text, y)) return false;
    float z = -1.0f;
    // The third number is optional: after "1,2," or "1,2,x" z stays -1.0 and the pair is accepted.
    if (scan_comma(text) && scan_float(text, z)) {
        if (!std::isfinite(z)) return false;
        bool column = z >= 1 && z <= ncols;
        // Refuses what lies between 0 and 1 or above ncols: with three columns, 0.5 and 4.
        if (!column && !(z <= 0)) return false;
    }
    // Columns are typed from 1 and stored from 0, while z is stored as typed.
    x -= 1;
    y -= 1;
    if (x < 0 || x >= ncols || y < 0 || y >= ncols) return false;
    pair.xcol = static_cast<int16_t>(x);
    pair.ycol = static_cast<int16_t>(y);
    pair.z = z;
    return true;
}

// The limits are tested as "not inside", so a NaN, which fails every comparison, is refused along
// with the infinities.
bool read_float_position(const char* text, float& x, float& y, int16_t& rotation)
{
    float a = 0, b = 0;
    if (!scan_float(text, a) || !scan_comma(text) || !scan_float(text, b)) return false;
    long long r = 0;
    if (scan_comma(text) && scan_int(text, r)) {
        // Checked before the cast, which would turn 70000 into 4464.
        if (r < INT16_MIN || r > INT16_MAX) return false;
    }
    // Compared as floats, so that the limits typed as 1.1 or -0.1 are inside.
    if (!(a >= -0.1f && a <= 1.1f && b >= -0.1f && b <= 0.7f)) return false;
    x = a;
    y = b;
    rotation = static_cast<int16_t>(r);
    return true;
}
