// Code page 437 text for the calculator's terminal.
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
