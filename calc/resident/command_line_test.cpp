// The command line's joined calculation and its printed result.
#include "calc/resident/command_line.h"

#include "calc/expr/error_report.h"
#include "calc/expr/math_error.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Checks how arguments are joined, how a result is printed and how a report ends the program. The
// locale variables are removed around each test, so the text conversion depends only on what the
// test itself sets.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
            unsetenv(name);
    }
    void TearDown() override
    {
        // Drops the LANG that a test may have set, so it cannot reach the next one.
        SetUp();
        error_hook = default_error_hook;
    }
};

TEST_F(CommandLine, ArgumentsAreJoinedWithNothingBetween)
{
    char prog[] = "corbisal", a[] = "3", b[] = "+", c[] = "4 ";
    char* argv[] = {prog, a, b, c, nullptr};
    EXPECT_EQ(join_arguments(4, argv), "3+4 ");
    EXPECT_EQ(join_arguments(1, argv), "");
}

TEST_F(CommandLine, Utf8ArgumentsBecomeCodePageText)
{
    char prog[] = "corbisal", a[] = "3\xC3\xA9";
    char* argv[] = {prog, a, nullptr};
    // With no locale set the two UTF-8 bytes pass unchanged; under C.UTF-8 they become the single
    // code page 437 byte 0x82.
    EXPECT_EQ(join_arguments(2, argv), "3\xC3\xA9");
    setenv("LANG", "C.UTF-8", 1);
    EXPECT_EQ(join_arguments(2, argv), "3\x82");
}

TEST_F(CommandLine, ResultIsPrintedInTheNumberTextFormat)
{
    // Upper case, because evaluate_command_line does not fold letters itself; take_calculation
    // does that before it. 3 + 23.04 + 0.756802 gives 26.796802.
    char text[] = "3+4*5.76-SIN(4)";
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(evaluate_command_line(text), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "= 26.796802\n");
}

TEST_F(CommandLine, AReportEndsTheProgramBeforeAnyResult)
{
    auto run = [](const char* calculation) {
        set_report_key_wait([] {});
        error_hook = calculator_error_hook;
        set_math_error_handler(math_error_hook);
        std::string text = calculation;
        evaluate_command_line(text.data());
        // Reached only if no report ended the program; status 0 then fails the expected 4 or 2.
        std::exit(0);
    };
    EXPECT_EXIT(run("7MOD0"), ::testing::ExitedWithCode(4), "function mod\\(\\)");
    EXPECT_EXIT(run("(1"), ::testing::ExitedWithCode(2), "missing");
}

} // namespace
