// Data file text between UTF-8 and code page 437.
#include "chart/document/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextEncoding, WellFormedUtf8)
{
    const struct {
        const char* text;
        bool utf8;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"Ums\xC3\xA4tze \xC2\xB1" "5\xC2\xB0", true},
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", true},           // euro sign, an emoji
        {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", true},            // U+FFFF, U+10FFFF
        {"Ums\x84tze", false},                              // code page 437
        {"\x80", false},                                    // a stray continuation byte
        {"\xC3", false},                                    // cut short
        {"\xC3x", false},
        {"\xC0\x80", false},                                // overlong forms
        {"\xE0\x80\xAF", false},
        {"\xF0\x80\x80\xAF", false},
        {"\xED\xA0\x80", false},                            // a surrogate
        {"\xF4\x90\x80\x80", false},                        // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_utf8(c.text), c.utf8) << c.text;
}

TEST(TextEncoding, Utf8ToCodePage437AndBack)
{
    const struct {
        const char* utf8;
        const char* cp437;
    } cases[] = {
        {"Ums\xC3\xA4tze \xC2\xB1" "5\xC2\xB0", "Ums\x84tze \xF1" "5\xF8"},
        {"\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97", "\xC9\xCD\xBB"},  // box drawing
        {"\xE2\x98\xBA\xE2\x99\xAB\xE2\x8C\x82", "\x01\x0E\x7F"},  // symbols of the control range
        {"tab\tkept", "tab\tkept"},
        {"\xC2\xA0", "\xFF"},
        {"\xE2\x96\xA0", "\xFE"},                                   // the small square itself
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437_from_utf8(c.utf8), c.cp437) << c.utf8;
        EXPECT_EQ(utf8_from_cp437(c.cp437), c.utf8) << c.utf8;
    }
    // Characters code page 437 lacks become one small square each.
    EXPECT_EQ(cp437_from_utf8("\xE2\x82\xAC" "5 \xF0\x9F\x98\x80"), "\xFE" "5 \xFE");
    // So do the glyphs of tab, line feed and carriage return: as those bytes
    // they would split the line.
    EXPECT_EQ(cp437_from_utf8("\xE2\x97\x8B\xE2\x97\x99\xE2\x99\xAA"), "\xFE\xFE\xFE");
}

// Every byte a title can hold goes out and comes back as itself.
TEST(TextEncoding, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != '\n' && b != '\r')
            all += static_cast<char>(b);
    std::string utf8 = utf8_from_cp437(all);
    EXPECT_TRUE(is_utf8(utf8));
    EXPECT_EQ(cp437_from_utf8(utf8), all);
}

}  // namespace
