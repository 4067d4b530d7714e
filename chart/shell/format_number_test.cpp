// format_number: significant digits written in fixed point.
#include "chart/shell/title_editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct NumberCase {
    double value;
    int digits;
    const char* text;
};

const NumberCase number_cases[] = {
    {1234.6, 3, "1235"},   {9.99, 3, "10.0"},    {5, 3, "5.00"},
    {0.05, 3, "0.0500"},   {0, 3, "0.00"},       {-5, 3, "-5.00"},
    {-1234.6, 3, "-1235"}, {100, 3, "100"},      {99, 3, "99.0"},
    {0.1, 3, "0.100"},     {1e-5, 3, "0.00"},    {2e-5, 3, "0.0000200"},
    {12.6, 2, "13"},       {3.14159, 5, "3.1416"}, {1e6, 3, "1000000"},
    // 1.01 |v| reaches the next power of ten: one decimal fewer.
    {0.995, 3, "0.99"},
};

TEST(FormatNumber, Examples)
{
    for (const NumberCase& c : number_cases) {
        char buffer[FORMAT_NUMBER_SIZE];
        EXPECT_STREQ(format_number(buffer, c.value, c.digits), c.text)
            << c.value << " with " << c.digits << " digits";
    }
}

// The largest float, infinities and the largest doubles stay inside the room
// the header promises.
TEST(FormatNumber, ExtremesFitTheBuffer)
{
    const double extremes[] = {3.4028234663852886e38, -3.4028234663852886e38, HUGE_VAL,
                               -HUGE_VAL, NAN, 1.7976931348623157e308, 1e-300};
    for (double v : extremes) {
        char buffer[FORMAT_NUMBER_SIZE + 1];
        buffer[FORMAT_NUMBER_SIZE] = 'x';
        format_number(buffer, v, 3);
        EXPECT_EQ(buffer[FORMAT_NUMBER_SIZE], 'x');
        EXPECT_LT(std::string(buffer).size(), static_cast<size_t>(FORMAT_NUMBER_SIZE));
    }
    char buffer[FORMAT_NUMBER_SIZE];
    EXPECT_STREQ(format_number(buffer, 3.4028234663852886e38, 3),
                 "340282346638528859811704183484516925440");
}

}  // namespace
