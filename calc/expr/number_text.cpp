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
    const char* e = std::strchr(sci, 'e');
    return std::atoi(e + 1);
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
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // Only decimal text is read: hexadecimal floats are not numbers here.
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        return 0.0;
    return strtod_l(text, nullptr, c_locale);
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
