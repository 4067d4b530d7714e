/*
 * Tables of input and expected output fix what visible_text and visible_lines do to control bytes,
 * UTF-8 characters and line ends. EXPECT_EQ lets the loop go on after a mismatch and prints the
 * input of the failing row.
 */
#include "platform/cli/visible_text.h"

#include <gtest/gtest.h>

TEST(VisibleText, ControlsAreShownAndPrintableTextStays)
{
    // Literals such as "\x9b" "2J" are split because a hex escape takes in every hex digit after
    // it. The NUL row gives its length, or the string would end at "a".
    const struct {
        std::string in, out;
    } cases[] = {
        {"GRAPH.ME", "GRAPH.ME"},
        {"\x1b]0;pwn\a", "^[]0;pwn^G"},
        {"3\x1b[2J4", "3^[[2J4"},
        {std::string("a\0b", 3), "a^@b"},
        {"tab\there\n", "tab^Ihere^J"},
        {"del\x7f", "del^?"},
        {"csi\x9b" "2J", "csiM-^[2J"},
        {"utf8 csi \xc2\x9b", "utf8 csi M-^["},
        {"Ums\xc3\xa4tze \xc2\xb1" "5\xc2\xb0", "Ums\xc3\xa4tze \xc2\xb1" "5\xc2\xb0"},
        {"cp437 \xc4\xb3", "cp437 \xc4\xb3"},
        {"cut \xc2", "cut \xc2"},
        {"euro \xe2\x82\xac \xc4\x80 \xf0\x9f\x98\x80", "euro \xe2\x82\xac \xc4\x80 \xf0\x9f\x98\x80"},
        {"stray \x82", "stray M-^B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(visible_text(c.in), c.out) << c.in;
}

TEST(VisibleLines, EachLineMadeVisibleTheLineEndsKept)
{
    // Only the line feed separates lines, so a carriage return before it shows as ^M.
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"one", "one"},
        {"Could not open a\x1b[2Jb: it is the MSP file itself\n", "Could not open a^[[2Jb: it is the MSP file itself\n"},
        {"\n\nError:\n\ttab\r\n\n", "\n\nError:\n^Itab^M\n\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(visible_lines(c.in), c.out) << c.in;
}
