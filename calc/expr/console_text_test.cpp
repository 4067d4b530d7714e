// Code page 437 and UTF-8 at the calculator's edges.
#include "calc/expr/console_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

class Locale : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
            unsetenv(name);
    }
    void TearDown() override { SetUp(); }
};

TEST_F(Locale, FirstSetVariableDecides)
{
    EXPECT_FALSE(locale_is_utf8());
    setenv("LANG", "en_GB.UTF-8", 1);
    EXPECT_TRUE(locale_is_utf8());
    setenv("LC_CTYPE", "C", 1);
    EXPECT_FALSE(locale_is_utf8());
    setenv("LC_ALL", "de_DE.utf8", 1);
    EXPECT_TRUE(locale_is_utf8());
    setenv("LC_ALL", "", 1);
    EXPECT_FALSE(locale_is_utf8()); // empty is unset: LC_CTYPE=C decides
}

TEST(Cp437, HighBytesBecomeTheirCharacters)
{
    EXPECT_EQ(cp437_to_unicode(0xDB), U'\u2588');
    EXPECT_EQ(cp437_to_unicode(0xC9), U'\u2554');
    EXPECT_EQ(cp437_to_unicode(0x82), U'\u00E9');
    EXPECT_EQ(cp437_to_unicode(0xFF), U'\u00A0');
    EXPECT_EQ(cp437_to_unicode('A'), U'A');
    EXPECT_EQ(cp437_to_utf8("5\xDB"), "5\u2588");
    EXPECT_EQ(cp437_to_utf8("\xC9\xCD\xBB"), "\u2554\u2550\u2557");
}

TEST(Cp437, Utf8ArgumentsComeBackAsCodePageBytes)
{
    EXPECT_EQ(utf8_to_cp437("3+\u00E9"), "3+\x82");
    EXPECT_EQ(utf8_to_cp437("\u2588"), "\xDB");
    EXPECT_EQ(utf8_to_cp437("\u20AC1"), "?1");     // no euro sign in the code page
    EXPECT_EQ(utf8_to_cp437("a\xE9z"), "a\xE9z");   // not UTF-8: kept
    EXPECT_EQ(utf8_to_cp437("\xE2\x96"), "\xE2\x96"); // cut short: kept
    for (int b = 0x80; b < 0x100; ++b) {
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(utf8_to_cp437(cp437_to_utf8(one)), one) << b;
    }
}

TEST_F(Locale, ConsoleTextIsConvertedOnlyForUtf8)
{
    ::testing::internal::CaptureStdout();
    write_console_text(stdout, "x\xDB");
    setenv("LANG", "C.UTF-8", 1);
    write_console_text(stdout, "x\xDB");
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "x\xDBx\u2588");
}

TEST(KeyWait, ReturnsAtOnceWithoutATerminal)
{
    // The test runs with standard input not a terminal (CI gives none);
    // where it is one, this check is skipped rather than waiting.
    if (isatty(0))
        GTEST_SKIP() << "standard input is a terminal";
    wait_for_key_on_terminal();
}

} // namespace
