// The data file's float text: "%f" where it is exact, the shortest exact
// form elsewhere, and never longer than the reader is told to expect.
#include "chart/document/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

std::string text_of(float v)
{
    char out[VALUE_TEXT_SIZE];
    int n = format_value(out, v);
    EXPECT_EQ(n, static_cast<int>(std::strlen(out)));
    return out;
}

TEST(NumberFormat, KeepsSixDecimalsWhereExact)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0.000000"},
        {-0.0f, "-0.000000"},
        {1.0f, "1.000000"},
        {0.1f, "0.100000"},                       // reads back as the same float
        {-2.5f, "-2.500000"},
        {1e6f, "1000000.000000"},
        {123456789.0f, "123456792.000000"},        // the float it is
        {1e10f, "10000000000.000000"},
        {4e-7f, "4e-07"},                          // "%f" would give 0.000000
        {1e-7f, "1e-07"},
        {-5e-7f, "-5e-07"},
        {1.234567e-3f, "0.001234567"},
        {0.3333333f, "0.3333333"},
        {FLT_MIN, "1.1754944e-38"},
        {-FLT_MAX, "-340282346638528859811704183484516925440.000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_of(c.value), c.text) << c.value;
    EXPECT_EQ(text_of(-FLT_MAX).size(), static_cast<size_t>(LONGEST_VALUE_CHARS));
}

// Any finite float, whatever its bits, reads back (as the reader's strtof
// does) to the same bits, within the length the reader allows; where "%f"
// reads back exactly, the text is what "%f" writes, so files stay as they
// were.
TEST(NumberFormat, EveryFloatReadsBackExactly)
{
    std::mt19937 random(7);
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (int i = 0; i < 200000; ++i) {
        uint32_t bits = random();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (i % 2 == 1)                                   // values near 1 too
            v = std::ldexp(static_cast<float>(bits & 0xFFFFFF), -static_cast<int>(bits >> 27) - 4);
        if (!std::isfinite(v))
            continue;
        std::string text = text_of(v);
        ASSERT_TRUE(same(std::strtof(text.c_str(), nullptr), v)) << text;
        ASSERT_LE(text.size(), static_cast<size_t>(LONGEST_VALUE_CHARS)) << text;
        char printed[VALUE_TEXT_SIZE];
        std::snprintf(printed, sizeof printed, "%f", static_cast<double>(v));
        if (same(std::strtof(printed, nullptr), v)) {
            ASSERT_EQ(text, printed);
        }
    }
}

}  // namespace
