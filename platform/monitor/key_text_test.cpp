// Tests of typed text turned into code page 437 key codes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/monitor/key_text.h"

namespace {

TEST(KeyText, Utf8TextBecomesCodePage437Keys)
{
    struct Case {
        const char* text;
        std::vector<int> keys;
    } cases[] = {
        {"aZ 9~", {'a', 'Z', ' ', '9', '~'}},
        {"\xC3\xA9\xC3\x87", {0x82, 0x80}},              // é Ç
        {"\xE2\x96\x88\xCF\x80\xC2\xB0", {0xDB, 0xE3, 0xF8}},  // █ π °
        {"\xE2\x82\xAC", {0}},                            // € has no code
        {"\xF0\x9F\x98\x80", {0}},                        // nor has an emoji
        {"\xE9x", {0xE9, 'x'}},                          // not UTF-8: the byte itself
        {"\xC3", {0xC3}},                                 // cut short
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys_from_utf8(c.text), c.keys) << c.text;
}

}  // namespace
