// Code page 437 text to and from UTF-8, and the locale's character set.
#include "platform/dos/cp437_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(Cp437Text, WellFormedUtf8)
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

// Both directions, for a file (the control-range symbols as glyphs) and for
// a terminal (controls as themselves).
TEST(Cp437Text, BothDirections)
{
    const struct {
        const char* utf8;
        const char* cp437;
        Cp437Controls controls;
    } cases[] = {
        {"Ums\xC3\xA4tze \xC2\xB1" "5\xC2\xB0", "Ums\x84tze \xF1" "5\xF8", Cp437Controls::KEPT},
        {"5\xE2\x96\x88", "5\xDB", Cp437Controls::KEPT},
        {"\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97", "\xC9\xCD\xBB", Cp437Controls::KEPT},   // box drawing
        {"\xE2\x98\xBA\xE2\x99\xAB\xE2\x8C\x82", "\x01\x0E\x7F", Cp437Controls::AS_GLYPHS},
        {"tab\tkept", "tab\tkept", Cp437Controls::AS_GLYPHS},
        {"\xC2\xA0", "\xFF", Cp437Controls::KEPT},
        {"\xE2\x96\xA0", "\xFE", Cp437Controls::KEPT},                                    // the small square itself
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437_from_utf8(c.utf8), c.cp437) << c.utf8;
        EXPECT_EQ(utf8_from_cp437(c.cp437, c.controls), c.utf8) << c.utf8;
    }
    EXPECT_EQ(utf8_from_cp437("\x1B[2J\x7F"), "\x1B[2J\x7F");   // for a terminal: as they are
    // Characters code page 437 lacks become the given stand-in, one each,
    // and so do the glyphs of tab, line feed and carriage return, which as
    // those bytes would split the line.
    EXPECT_EQ(cp437_from_utf8("\xE2\x82\xAC" "5 \xF0\x9F\x98\x80"), "\xFE" "5 \xFE");
    EXPECT_EQ(cp437_from_utf8("\xE2\x82\xAC" "1", '?'), "?1");
    EXPECT_EQ(cp437_from_utf8("\xE2\x97\x8B\xE2\x97\x99\xE2\x99\xAA"), "\xFE\xFE\xFE");
    // Bytes that are not UTF-8 are kept.
    EXPECT_EQ(cp437_from_utf8("a\xE9z"), "a\xE9z");
    EXPECT_EQ(cp437_from_utf8("\xE2\x96"), "\xE2\x96");
}

// Every byte a line of text can hold goes out and comes back as itself.
TEST(Cp437Text, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != '\n' && b != '\r')
            all += static_cast<char>(b);
    for (Cp437Controls controls : {Cp437Controls::KEPT, Cp437Controls::AS_GLYPHS}) {
        std::string utf8 = utf8_from_cp437(all, controls);
        EXPECT_TRUE(is_utf8(utf8));
        EXPECT_EQ(cp437_from_utf8(utf8), all);
    }
}

TEST(Cp437Text, LocaleFirstSetVariableDecides)
{
    auto clear = [] {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) unsetenv(name);
    };
    clear();
    EXPECT_FALSE(locale_is_utf8());
    setenv("LANG", "en_GB.UTF-8", 1);
    EXPECT_TRUE(locale_is_utf8());
    setenv("LC_CTYPE", "C", 1);
    EXPECT_FALSE(locale_is_utf8());
    setenv("LC_ALL", "de_DE.utf8", 1);
    EXPECT_TRUE(locale_is_utf8());
    setenv("LC_ALL", "", 1);
    EXPECT_FALSE(locale_is_utf8());   // empty is unset: LC_CTYPE=C decides
    clear();
}

}  // namespace
