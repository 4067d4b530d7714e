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

// The fixed-point form of magnitudes from 1e-4 up to 1e6 (whose rounded
// exponent lies in -4..6 whatever the rounding), where the six decimals
// follow from magnitude * 1e6 without doubt: the product's rounding error
// is far below the margin kept from a halfway case. False when the slow,
// exact conversion must decide.
bool quick_fixed(double magnitude, char*& p)
{
    if (!(magnitude >= 1e-4 && magnitude < 1e6))
        return false;
    double scaled = magnitude * 1e6;
    // Below 1e12 adding a half is exact, and the conversion truncates: the
    // nearest whole number of millionths.
    auto micros = static_cast<unsigned long long>(scaled + 0.5);
    double off = std::fabs(scaled - static_cast<double>(micros));
    if (off > 0.499 && off < 0.501)
        return false;
    unsigned long long integer = micros / 1000000, fraction = micros % 1000000;
    auto res = std::to_chars(p, p + 8, integer);
    p = res.ptr;
    if (fraction != 0) {
        *p++ = '.';
        for (unsigned long long unit = 100000; unit > 0 && fraction != 0; unit /= 10) {
            *p++ = static_cast<char>('0' + fraction / unit);
            fraction %= unit;
        }
    }
    return true;
}

// Decimal text of at most 15 significant digits with an optional point
// and no exponent, read as one exact integer divided by an exact power of
// ten: a single rounding, so the result is the correctly rounded value.
// False when the text needs the general reader.
bool quick_decimal(const char* p, double& value)
{
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    unsigned long long mantissa = 0;
    int digits = 0, decimals = 0;
    bool point = false, any_digit = false;
    for (;; ++p) {
        if (*p >= '0' && *p <= '9') {
            any_digit = true;
            if (mantissa == 0 && *p == '0') {
                decimals += point;
                continue;
            }
            if (++digits > 15)
                return false;
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
            decimals += point;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (*p == 'e' || *p == 'E' || decimals > 22 || !any_digit)
        return false;
    value = static_cast<double>(mantissa) / powers[decimals];
    return true;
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

    if (quick_fixed(magnitude, p)) {
        *p = '\0';
        return static_cast<std::size_t>(p - out);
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

bool plain_number_text(const char* text, std::size_t length, char* out, double& value)
{
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    std::size_t point = length;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '.') {
            if (point != length)
                return false;
            point = i;
        } else if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    if (length == 0 || (length == 1 && point == 0))
        return false;
    // The digits that count: the integer part without its leading zeros,
    // the decimals without their trailing zeros.
    std::size_t first = 0;
    while (first < point && text[first] == '0')
        ++first;
    std::size_t end = length;
    while (end > point + 1 && text[end - 1] == '0')
        --end;
    int decimals = end > point ? static_cast<int>(end - point - 1) : 0;
    if (decimals > 6 || point - first + static_cast<std::size_t>(decimals) > 7)
        return false;
    unsigned long mantissa = 0;
    char* p = out;
    if (first == point)
        *p++ = '0';
    for (std::size_t i = first; i < point; ++i) {
        *p++ = text[i];
        mantissa = mantissa * 10 + static_cast<unsigned>(text[i] - '0');
    }
    if (decimals > 0) {
        *p++ = '.';
        for (std::size_t i = point + 1; i < end; ++i) {
            *p++ = text[i];
            mantissa = mantissa * 10 + static_cast<unsigned>(text[i] - '0');
        }
    }
    *p = '\0';
    value = static_cast<double>(mantissa) / powers[decimals];
    // Below 1e-4 the number text is the scientific form.
    return value == 0.0 || value >= 1e-4;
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
    double value = 0.0;
    if (quick_decimal(p, value))
        return negative ? -value : value;
    // from_chars reads decimal text only (no hexadecimal, no locale).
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
