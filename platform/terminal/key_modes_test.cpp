// Reading the inner program's key reporting requests and margins from its
// output, across chunks and through broken sequences.
#include "platform/terminal/key_modes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds terminal output to scan_key_modes and checks the modes that result. Scan keeps one scanner
// and one InnerModes together, so several feeds act as chunks of a single stream, and modes is a
// shortcut to the key part of inner. The table tests build a new Scan for each row, so no row
// depends on the one before.
struct Scan {
    OutputScanner scanner;
    InnerModes inner;
    InnerKeyModes& modes = inner.keys;
    void feed(const std::string& bytes) { scan_key_modes(scanner, inner, bytes.data(), bytes.size()); }
};

TEST(KeyModes, RequestsSplitAcrossChunks)
{
    Scan s;
    s.feed("text\033[>4");
    // An unfinished sequence changes nothing yet; the scanner holds ">4" until the next feed
    // brings the rest.
    EXPECT_EQ(s.modes.modify_other_keys, 0);
    s.feed(";2m more");
    EXPECT_EQ(s.modes.modify_other_keys, 2);
    s.feed("\033[>5u\033[=7;1u");
    // The push sets the flags to 5 and the depth to 1; the "=" request then replaces the flags
    // with 7 and leaves the depth alone.
    EXPECT_EQ(s.modes.kitty_depth, 1);
    EXPECT_EQ(s.modes.kitty_flags, 7);
    s.feed("\033[>4;2;1m"); // other modifyOtherKeys-like requests with more fields
    EXPECT_EQ(s.modes.modify_other_keys, 2);
    s.feed("\033[?4m\033[>1m"); // not modifyOtherKeys
    EXPECT_EQ(s.modes.modify_other_keys, 2);
}

TEST(KeyModes, MarginsAndStrings)
{
    // at_ground tells whether the scanner has finished the sequence. "\033[12" has no final byte,
    // so it stays in the csi state.
    struct MarginCase {
        const char* output;
        bool scroll_region;
        bool left_right;
        bool at_ground;
    };
    // In the row with 0xFF inside the CSI, the scanner returns to ground there and ";10r" is plain
    // text. In the row ending in "::r", the odd parameters still count as margins and replace the
    // region set before them.
    const MarginCase cases[] = {
        {"\033[5;10r", true, false, true},
        {"\033[5;10r\033[r", false, false, true},
        {"\033[1r", true, false, true},
        {"\033\xff[5;10r", true, false, true},   // bytes above 0x7F leave ESC pending
        {"\033\x7f\x01[5;10r", true, false, true},
        {"\033[5\xff;10r", false, false, true},  // ...but break off a CSI
        {"\033[?69h", false, true, true},
        {"\033[?69h\033[?69l", false, false, true},
        {"\033[?1;69h", false, true, true},
        {"\033[?1:69h", false, true, true},     // an unusual form counts as set
        {"\033[5;10r\033[0;83;0?4::r", true, false, true},
        {"\033[5;10r\033c", false, false, true}, // a full reset
        {"\033(c", false, false, true},          // a character set, not a reset
        {"\033]0;title", false, false, false},   // open control string
        {"\033]0;title\a", false, false, true},
        {"\033Pdata\033\\", false, false, true},
        {"\033[12", false, false, false},
    };
    for (const MarginCase& c : cases) {
        Scan s;
        s.feed(c.output);
        // The message starts after the first byte, which is ESC in each row, so that a failure
        // prints readable text.
        EXPECT_EQ(s.inner.margins.scroll_region, c.scroll_region) << c.output + 1;
        EXPECT_EQ(s.inner.margins.left_right_margins, c.left_right) << c.output + 1;
        EXPECT_EQ(s.scanner.state == OutputScanner::ground, c.at_ground) << c.output + 1;
    }
    struct LimitCase {
        const char* output;
        bool limits; // on a screen of 25 rows
    };
    // A bottom left out reaches the last row, so "2r" limits scrolling only through its top, while
    // ";25r" covers all 25 rows and limits nothing.
    const LimitCase limit_cases[] = {
        {"\033[5;10r", true}, {"\033[1;25r", false}, {"\033[;25r", false}, {"\033[1;24r", true},
        {"\033[2r", true},    {"\033[r", false},     {"\033[?69h", true},  {"\033[1r", false},
        {"\033[5;10r\033[0;83;0?4::r", true}, {"\033[5:10r", true},
    };
    for (const LimitCase& c : limit_cases) {
        Scan s;
        s.feed(c.output);
        EXPECT_EQ(margins_limit_scrolling(s.inner.margins, 25), c.limits) << c.output + 1;
    }
    // The margin table cannot tell ESC ( c from a reset, since both leave the margins unset there;
    // reset_seen can.
    Scan reset;
    reset.feed("\033(c");
    EXPECT_FALSE(reset.modes.reset_seen);
}

TEST(KeyModes, DrawingModesAndCharacterSet)
{
    struct DrawCase {
        const char* output;
        bool insert, origin;
        char g0;
    };
    // 'B' is the starting value of g0, so rows expecting it show either that nothing changed it or
    // that it was put back.
    const DrawCase cases[] = {
        {"\033[4h", true, false, 'B'},      {"\033[4h\033[4l", false, false, 'B'},
        {"\033[?6h", false, true, 'B'},     {"\033[?4h", false, false, 'B'}, // smooth scroll, not insert
        {"\033(0", false, false, '0'},      {"\033(0\033(B", false, false, 'B'},
        {"\033[4;20h", true, false, 'B'},   {"\033[4h\033c", false, false, 'B'},
        {"\033)0", false, false, 'B'},      // G1, not G0
    };
    for (const DrawCase& c : cases) {
        Scan s;
        s.feed(c.output);
        EXPECT_EQ(s.inner.draw.insert, c.insert) << c.output + 1;
        EXPECT_EQ(s.inner.draw.origin, c.origin) << c.output + 1;
        EXPECT_EQ(s.inner.draw.g0, c.g0) << c.output + 1;
    }
}

} // namespace
