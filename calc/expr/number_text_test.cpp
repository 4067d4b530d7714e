// The number text format, reading numbers back, and rounding to single.
#include "calc/expr/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// A value and the exact text expected for it.
struct FormatCase {
    double value;
    const char* text;
};

// Fixed notation always starts from six decimals, so up to exponent 6 more than seven digits can
// appear (1234567.5) and small values lose some (0.000123456 becomes 0.000123). The notation is
// chosen after rounding: 0.0000999999996 rounds up to exponent -4 and is written as 0.0001, while
// 0.00009999996 stays at -5 and gets an exponent.
constexpr FormatCase format_cases[] = {
    {3.14159265, "3.141593"},
    {0.5, "0.5"},
    {100, "100"},
    {1234567.5, "1234567.5"},
    {0.000123456, "0.000123"},
    {12345678, "1.234568e+007"},
    {0.00001, "1e-005"},
    {26.7968025, "26.796802"},
    {55.8469882, "55.846988"},
    {-8, "-8"},
    {-0.025006, "-0.025006"},
    {0.0, "0"},
    {-0.0, "0"},
    {1, "1"},
    {123456800, "1.234568e+008"},
    {-3.413625e-11, "-3.413625e-011"},
    // Rounding to seven digits carries into the exponent.
    {9999999.5, "1e+007"},
    {9999999.4, "9999999.4"},
    {999999.95, "999999.95"},
    {0.00009999996, "9.999996e-005"},
    {0.0000999999996, "0.0001"},
    {0.0001, "0.0001"},
    {1e100, "1e+100"},
    {-1.5e-300, "-1.5e-300"},
    {DBL_MAX, "1.797693e+308"},
    {4.9406564584124654e-324, "4.940656e-324"},
    {HUGE_VAL, "inf"},
    {-HUGE_VAL, "-inf"},
    {NAN, "nan"},
};

TEST(NumberText, FormatsEachCase)
{
    for (const FormatCase& c : format_cases)
        EXPECT_EQ(number_text(c.value), c.text) << "value " << c.value;
}

TEST(NumberText, LengthReturnedAndWithinBuffer)
{
    char text[NUMBER_TEXT_SIZE];
    // The returned length excludes the NUL. The second value also shows that stripped zeros are
    // not counted: -1234567.250000 shrinks to -1234567.25.
    EXPECT_EQ(format_number(-1.234568e-308, text), std::strlen("-1.234568e-308"));
    EXPECT_EQ(format_number(-1234567.25, text), std::strlen("-1234567.25"));
}

TEST(NumberText, ReadsDecimalTextOnly)
{
    EXPECT_EQ(read_number_text("3.141593"), 3.141593);
    EXPECT_EQ(read_number_text("1.234568e+008"), 123456800.0);
    EXPECT_EQ(read_number_text("5."), 5.0);
    EXPECT_EQ(read_number_text(".5"), 0.5);
    // Text without a number gives 0, and "0X10" also gives 0 because reading stops at the X. 1E999
    // and 1E-999 raise the same range error in from_chars, so the pair checks that the fallback
    // tells infinity from 0.
    EXPECT_EQ(read_number_text(")"), 0.0);
    EXPECT_EQ(read_number_text("0X10"), 0.0);
    EXPECT_EQ(read_number_text("INF"), HUGE_VAL);
    EXPECT_EQ(read_number_text("1E999"), HUGE_VAL);
    EXPECT_EQ(read_number_text("1E-999"), 0.0);
}

TEST(NumberText, SingleRoundingSaturatesToInfinity)
{
    EXPECT_EQ(to_single(0.1), 0.1f);
    EXPECT_EQ(to_single(static_cast<double>(FLT_MAX)), FLT_MAX);
    // Half a float step above FLT_MAX is 2^103. Adding 2^102 stays below that, so it still rounds
    // down to FLT_MAX.
    EXPECT_EQ(to_single(static_cast<double>(FLT_MAX) + 0x1p102), FLT_MAX);
    EXPECT_EQ(to_single(1e39), INFINITY);
    EXPECT_EQ(to_single(-1e300), -INFINITY);
    EXPECT_TRUE(std::isnan(to_single(NAN)));
}

} // namespace
