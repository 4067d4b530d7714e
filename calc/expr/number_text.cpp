// The number text format: seven significant digits, three-digit exponents.
#include "calc/expr/number_text.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

// Decimal exponent of value rounded to seven significant digits, with the
// seven digits (no point) in digits[0..6].
int rounded_exponent(double magnitude, char* digits)
{
    char sci[40];
    auto res = std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific, 6);
    *res.ptr = '\0';
    // sci is "d.dddddde[+-]XX..."
    digits[0] = sci[0];
    std::memcpy(digits + 1, sci + 2, 6);
    const char* e = sci + 9; // after "d.dddddde"
    int sign = *e++ == '-' ? -1 : 1;
    int exponent = 0;
    for (; *e; ++e)
        exponent = exponent * 10 + (*e - '0');
    return sign * exponent;
}

// Removes trailing zeros after a point, then the point itself if bare.
char* strip_zeros(char* begin, char* end)
{
    while (end > begin && end[-1] == '0')
        --end;
    if (end > begin && end[-1] == '.')
        --end;
    return end;
}

} // namespace

std::size_t format_number(double value, char* out)
{
    char* p = out;
    if (std::isnan(value)) {
        std::strcpy(out, "nan");
        return 3;
    }
    if (value == 0.0) {
        std::strcpy(out, "0");
        return 1;
    }
    if (std::signbit(value))
        *p++ = '-';
    double magnitude = std::fabs(value);
    if (std::isinf(magnitude)) {
        std::strcpy(p, "inf");
        return static_cast<std::size_t>(p - out) + 3;
    }

    char digits[8];
    int exponent = rounded_exponent(magnitude, digits);
    if (exponent >= -4 && exponent <= 6) {
        char fixed[32];
        auto res = std::to_chars(fixed, fixed + sizeof fixed, magnitude, std::chars_format::fixed, 6);
        char* end = strip_zeros(fixed, res.ptr);
        std::size_t n = static_cast<std::size_t>(end - fixed);
        std::memcpy(p, fixed, n);
        p += n;
    } else {
        *p++ = digits[0];
        *p++ = '.';
        std::memcpy(p, digits + 1, 6);
        p = strip_zeros(p - 2, p + 6);
        *p++ = 'e';
        *p++ = exponent < 0 ? '-' : '+';
        int e = std::abs(exponent);
        *p++ = static_cast<char>('0' + e / 100);
        *p++ = static_cast<char>('0' + e / 10 % 10);
        *p++ = static_cast<char>('0' + e % 10);
    }
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

std::string number_text(double value)
{
    char text[NUMBER_TEXT_SIZE];
    std::size_t n = format_number(value, text);
    return std::string(text, n);
}

double read_number_text(const char* text)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    // from_chars reads decimal text only (no hexadecimal, no locale).
    double value = 0.0;
    auto res = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Beyond the double range either way: the C library tells which.
        static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        value = strtod_l(p, nullptr, c_locale);
    } else if (res.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

float to_single(double value)
{
    // Halfway between FLT_MAX and the next power of two: from here on the
    // rounding to single precision gives an infinity.
    constexpr double overflow_limit = static_cast<double>(FLT_MAX) + 0x1p103;
    if (std::fabs(value) >= overflow_limit && !std::isnan(value))
        return std::signbit(value) ? -INFINITY : INFINITY;
    return static_cast<float>(value);
}
