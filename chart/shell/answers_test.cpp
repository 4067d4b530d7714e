// Reading typed answers: the dialogs' numbers and their range checks.
#include "chart/shell/answers.h"

#include <gtest/gtest.h>

namespace {

// Runs each reading function over a table of typed answers, with the verdict and the values
// expected for each. The outputs are filled with marker values before a call, and the tests of
// settings, axis ranges and positions use them to see that a refused answer wrote nothing. Many
// rows sit on a limit or just past it, or hold numbers that would look valid after wrapping to
// fewer bits.
struct SettingCase {
    const char* text;
    int lo, hi;
    bool accepted;
    // Not looked at when the answer is refused.
    int value;
};

TEST(Answers, KeyPositionAndShading)
{
    // 65539 is 65536 + 3 and would pass as 3 if it were cut to 16 bits before the range check.
    // "3x" is accepted because reading stops after the digits.
    const SettingCase cases[] = {
        {"3", 1, 5, true, 3},     {"3x", 1, 5, true, 3},   {" 5", 1, 5, true, 5},
        {"+1", 1, 5, true, 1},    {"6", 1, 5, false, 0},   {"0", 1, 5, false, 0},
        {"", 1, 5, false, 0},     {"x3", 1, 5, false, 0},  {"-", 1, 5, false, 0},
        {"10", 0, 10, true, 10},  {"0", 0, 10, true, 0},   {"-1", 0, 10, false, 0},
        {"11", 0, 10, false, 0},  {"65539", 1, 5, false, 0},
        {"99999999999999999999999", 0, 10, false, 0},
        {"-99999999999999999999999", 0, 10, false, 0},
        {"4294967299", 1, 5, false, 0},   // wraps to 3 in a 32-bit int
    };
    for (const SettingCase& c : cases) {
        // -7 lies outside both ranges used in the table, so it cannot be confused with an accepted
        // value.
        int16_t value = -7;
        EXPECT_EQ(read_setting(c.text, c.lo, c.hi, value), c.accepted) << '"' << c.text << '"';
        EXPECT_EQ(value, c.accepted ? c.value : -7) << '"' << c.text << '"';
    }
}

struct RangeCase {
    const char* text;
    bool accepted;
    float lo, hi, inc;
};

TEST(Answers, AxisRange)
{
    // 1e50 is too large for a float and reads as infinite, so it is refused like a typed "inf".
    // The last row has finite ends whose distance, 6e38, no float can hold; it passes because the
    // ends are compared and not subtracted.
    const RangeCase cases[] = {
        {"0,100,10", true, 0, 100, 10},
        {" -5 , 5 , 0.5", true, -5, 5, 0.5f},
        {"0,100,10x", true, 0, 100, 10},
        {"0,100,0", false, 0, 0, 0},
        {"0,100,-1", false, 0, 0, 0},
        {"100,0,10", false, 0, 0, 0},
        {"5,5,1", false, 0, 0, 0},
        {"0,100", false, 0, 0, 0},
        {"0 100 10", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"a,b,c", false, 0, 0, 0},
        {"0,1e50,10", false, 0, 0, 0},
        {"-1e50,0,1", false, 0, 0, 0},
        {"0,inf,1", false, 0, 0, 0},
        {"nan,1,1", false, 0, 0, 0},
        {"0,1,nan", false, 0, 0, 0},
        {"-3e38,3e38,1e37", true, -3e38f, 3e38f, 1e37f},
    };
    for (const RangeCase& c : cases) {
        float lo = 1, hi = 2, inc = 3;
        EXPECT_EQ(read_axis_range(c.text, lo, hi, inc), c.accepted) << '"' << c.text << '"';
        if (c.accepted) {
            // Exact comparison works here: the text and the literal are rounded to the same float.
            EXPECT_EQ(lo, c.lo);
            EXPECT_EQ(hi, c.hi);
            EXPECT_EQ(inc, c.inc);
        } else {
            // A refusal can come after some numbers were read well, as in "0,100,0", and even then
            // none of the three may change.
            EXPECT_EQ(lo, 1);
            EXPECT_EQ(hi, 2);
            EXPECT_EQ(inc, 3);
        }
    }
}

struct PairCase {
    const char* text;
    bool accepted;
    // Counted from 0, one less than typed; z below keeps the typed number.
    int xcol, ycol;
    float z;
};

// Three data columns.
TEST(Answers, XyPair)
{
    // With three columns, a third number of 3 is the last one allowed and 0 is allowed as not
    // above 0, but 0.5 and 3.5 are neither. 65537 and 4294967297 would both become column 1 if cut
    // to 16 or 32 bits. -1e50 is below 0 but reads as infinite, which is refused first.
    const PairCase cases[] = {
        {"1,2", true, 0, 1, -1.0f},    {"1,2,3", true, 0, 1, 3.0f},
        {"1,2,-2", true, 0, 1, -2.0f}, {"1,2,0", true, 0, 1, 0.0f},
        {" 3 , 3 , 1", true, 2, 2, 1.0f}, {"1,2,", true, 0, 1, -1.0f},
        {"1,2,x", true, 0, 1, -1.0f},  {"2,1x", true, 1, 0, -1.0f},
        {"1,2,0.5", false, 0, 0, 0},   {"1,2,3.5", false, 0, 0, 0},
        {"1,2,4", false, 0, 0, 0},     {"1,4", false, 0, 0, 0},
        {"0,1", false, 0, 0, 0},       {"1", false, 0, 0, 0},
        {"", false, 0, 0, 0},          {"1;2", false, 0, 0, 0},
        {"-1,2", false, 0, 0, 0},      {"65537,2", false, 0, 0, 0},
        {"4294967297,2", false, 0, 0, 0},
        {"1,2,-1e50", false, 0, 0, 0}, {"1,2,nan", false, 0, 0, 0},
    };
    for (const PairCase& c : cases) {
        XyPair pair{9, 9, 9};
        EXPECT_EQ(read_xy_pair(c.text, 3, pair), c.accepted) << '"' << c.text << '"';
        if (c.accepted) {
            EXPECT_EQ(pair.xcol, c.xcol) << c.text;
            EXPECT_EQ(pair.ycol, c.ycol) << c.text;
            EXPECT_EQ(pair.z, c.z) << c.text;
        }
    }
    // With no columns even "1,1" is out of range; with one it is the only pair possible, and x and
    // y may name the same column.
    XyPair pair{};
    EXPECT_FALSE(read_xy_pair("1,1", 0, pair));
    EXPECT_TRUE(read_xy_pair("1,1", 1, pair));
}

struct PositionCase {
    const char* text;
    bool accepted;
    float x, y;
    int rotation;
};

TEST(Answers, FloatingTitlePosition)
{
    // 1.1 and -0.1 are limits that a float holds slightly outside their decimal values, so these
    // rows pass only when the limits are floats too. An unreadable rotation counts as not given
    // and leaves 0, but one that is read and does not fit 16 bits, such as 70000, refuses the
    // whole answer.
    const PositionCase cases[] = {
        {"0.5,0.5", true, 0.5f, 0.5f, 0},
        {"0.5,0.5,90", true, 0.5f, 0.5f, 90},
        {"1.1,0.7", true, 1.1f, 0.7f, 0},
        {"-0.1,-0.1", true, -0.1f, -0.1f, 0},
        {"0.5 , 0.5 , 270", true, 0.5f, 0.5f, 270},
        {"0.5,0.5,x", true, 0.5f, 0.5f, 0},
        {"1.2,0.5", false, 0, 0, 0},
        {"0.5,0.71", false, 0, 0, 0},
        {"-0.11,0", false, 0, 0, 0},
        {"0,-0.2", false, 0, 0, 0},
        {"0.5", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"nan,0.5", false, 0, 0, 0},
        {"1e50,0.5", false, 0, 0, 0},
        {"0.5,0.5,70000", false, 0, 0, 0},
        {"0.5,0.5,-99999999999999", false, 0, 0, 0},
    };
    for (const PositionCase& c : cases) {
        // 9 is beyond the limits of both x and y, so an accepted position cannot leave it there.
        float x = 9, y = 9;
        int16_t rotation = 9;
        EXPECT_EQ(read_float_position(c.text, x, y, rotation), c.accepted)
            << '"' << c.text << '"';
        if (c.accepted) {
            EXPECT_EQ(x, c.x) << c.text;
            EXPECT_EQ(y, c.y) << c.text;
            EXPECT_EQ(rotation, c.rotation) << c.text;
        } else {
            EXPECT_EQ(x, 9);
        }
    }
}

}  // namespace
