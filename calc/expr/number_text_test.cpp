// The number text format, reading numbers back, and rounding to single.
#include "calc/expr/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// Checks number formatting, reading back and rounding to float. A table and short lists pin the
// borders between the forms, while two randomized tests hold the shortcuts against slower routes:
// quick_fixed against exact_fixed, and plain_number_text against reading and then formatting the
// same text. The random generators have fixed seeds, so a failing value comes up again on the next
// run with the same library.
struct FormatCase {
    double value;
    const char* text;
};

// The exponent after rounding to seven digits picks the form, but the fixed form always rounds to
// six decimals. So 26.7968025 shows eight digits and 0.000123456 only three. 0.0000999999996
// rounds up to exponent -4 and is written as 0.0001, while 9999999.5 rounds up to exponent 7 and
// turns scientific.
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

// Six decimals of the exact binary value, trailing zeros stripped.
std::string exact_fixed(double value)
{
    char text[64];
    auto res = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    std::string shown(text, res.ptr);
    // Six decimals were requested, so a point is always present and stops the loop before zeros of
    // the integer part: 100.000000 becomes "100." and then "100".
    while (shown.back() == '0')
        shown.pop_back();
    if (shown.back() == '.')
        shown.pop_back();
    return shown;
}

TEST(NumberText, FixedFormAgreesWithTheExactConversionNearHalfwayCases)
{
    std::mt19937_64 random(23);
    // Drawing the exponent rather than the value spreads the samples evenly over the decades; a
    // uniform value would hardly ever fall below 1.
    std::uniform_real_distribution<double> exponent(-4.0, 6.0);
    std::uniform_int_distribution<long> micros(100, 999999999999L);
    for (int i = 0; i < 200000; ++i) {
        double any = std::pow(10.0, exponent(random));
        // Values a hair off the halfway point between two sixth decimals.
        double halfway = (static_cast<double>(micros(random)) + 0.5) / 1e6;
        // The neighbouring doubles on both sides of the halfway point must round apart correctly;
        // this is where quick_fixed has to give way to the exact conversion.
        for (double v : {any, halfway, std::nextafter(halfway, 0.0), std::nextafter(halfway, 1e9)}) {
            // Keeps to the range quick_fixed accepts; below it the text may be scientific, which
            // exact_fixed never produces.
            if (v < 1e-4 || v >= 1e6)
                continue;
            ASSERT_EQ(number_text(v), exact_fixed(v)) << std::hexfloat << v;
            ASSERT_EQ(number_text(-v), "-" + exact_fixed(v)) << std::hexfloat << v;
        }
    }
}

TEST(NumberText, PlainNumberTextIsWhatFormattingItsValueGives)
{
    std::mt19937_64 random(7);
    // The repeated zeros make leading and trailing zeros frequent, as stripping them is the
    // delicate part. The terminating NUL is left out of the draw below.
    const char pieces[] = "0000123456789.";
    std::vector<std::string> texts = {"0", "000", "5.", ".5", "007", "1.50", "0.0001", "0.00001", "9999999",
                                      "10000000", "1234567.1", "0.000100", "123.456789", ".", "1.2.3", ""};
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        int length = 1 + static_cast<int>(random() % 11);
        for (int k = 0; k < length; ++k)
            text += pieces[random() % (sizeof pieces - 1)];
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        char out[NUMBER_TEXT_SIZE];
        double value = -1;
        // After a refusal out and value mean nothing, so only accepted texts are compared; the two
        // lists at the end pin which texts are refused and which taken.
        if (!plain_number_text(text.data(), text.size(), out, value))
            continue;
        ASSERT_EQ(std::string(out), number_text(read_number_text(text.c_str()))) << text;
        ASSERT_EQ(value, read_number_text(out)) << text;
    }
    char out[NUMBER_TEXT_SIZE];
    double value;
    // 0.00001 is refused because its number text is scientific, 12345678 for its eight digits and
    // 1.2345678 for its seven decimals.
    for (const char* refused : {"0.00001", "12345678", "1.2.3", ".", "", "1e5", "1.2345678", "-1"})
        EXPECT_FALSE(plain_number_text(refused, std::strlen(refused), out, value)) << refused;
    for (const char* taken : {"0", "5.", ".5", "007", "9999999", "0.0001"})
        EXPECT_TRUE(plain_number_text(taken, std::strlen(taken), out, value)) << taken;
}

TEST(NumberText, LengthReturnedAndWithinBuffer)
{
    char text[NUMBER_TEXT_SIZE];
    EXPECT_EQ(format_number(-1.234568e-308, text), std::strlen("-1.234568e-308"));
    // This value is above 1e6, so it takes the slower fixed conversion, while the one before takes
    // the scientific branch.
    EXPECT_EQ(format_number(-1234567.25, text), std::strlen("-1234567.25"));
}

TEST(NumberText, ReadsDecimalTextOnly)
{
    EXPECT_EQ(read_number_text("3.141593"), 3.141593);
    EXPECT_EQ(read_number_text("1.234568e+008"), 123456800.0);
    EXPECT_EQ(read_number_text("5."), 5.0);
    EXPECT_EQ(read_number_text(".5"), 0.5);
    EXPECT_EQ(read_number_text(")"), 0.0);
    // Reading stops at the X, leaving the 0 before it; a hexadecimal reading would give 16.
    EXPECT_EQ(read_number_text("0X10"), 0.0);
    EXPECT_EQ(read_number_text("INF"), HUGE_VAL);
    EXPECT_EQ(read_number_text("1E999"), HUGE_VAL);
    EXPECT_EQ(read_number_text("1E-999"), 0.0);
}

TEST(NumberText, SingleRoundingSaturatesToInfinity)
{
    EXPECT_EQ(to_single(0.1), 0.1f);
    EXPECT_EQ(to_single(static_cast<double>(FLT_MAX)), FLT_MAX);
    // Floats next to FLT_MAX are 2^104 apart, so 2^102 more is under the halfway point of 2^103
    // and rounds back to FLT_MAX.
    EXPECT_EQ(to_single(static_cast<double>(FLT_MAX) + 0x1p102), FLT_MAX);
    EXPECT_EQ(to_single(1e39), INFINITY);
    EXPECT_EQ(to_single(-1e300), -INFINITY);
    EXPECT_TRUE(std::isnan(to_single(NAN)));
}

} // namespace
