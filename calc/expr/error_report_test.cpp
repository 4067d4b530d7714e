// The report channel: ending the program with the code, the console path
// with its wait for a key, the hooks and the last-code operations.
#include "calc/expr/error_report.h"

#include "calc/expr/expression_parser.h"
#include "calc/expr/math_error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Exercises the report channel through its global state, which the fixture saves before each test
// and puts back afterwards. The key wait is replaced by a counter, so no test stops for a key and
// the console path can be told from a display. Tests that call send_report themselves clear
// exit_on_report first, or the report would end the test program; the exit test leaves it set and
// runs each calculation in a child process.
int key_waits = 0;
void count_key_wait() { ++key_waits; }

class Reports : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = error_report;
        key_waits = 0;
        set_report_key_wait(count_key_wait);
        set_math_error_handler(math_error_hook);
    }
    void TearDown() override
    {
        // Restores the flags, the last code and the display in one go, so a test may change any of
        // them; the null below brings back the real wait.
        error_report = saved_;
        set_report_key_wait(nullptr);
        set_math_error_handler(nullptr);
        error_hook = default_error_hook;
        error_state = 0;
    }
    ErrorReport saved_;
};

TEST_F(Reports, StartsShowingAndEndingTheProgram)
{
    // A new object rather than the global, so the defaults are checked whatever has happened to
    // error_report.
    ErrorReport fresh;
    EXPECT_EQ(fresh.exit_on_report, 1);
    EXPECT_EQ(fresh.enabled, 1);
    EXPECT_EQ(fresh.last_code, 0);
    EXPECT_EQ(fresh.display, nullptr);
}

TEST_F(Reports, WithoutDisplayTheTextGoesToStandardErrorThenOneKey)
{
    clear_exit_on_report();
    ::testing::internal::CaptureStderr();
    send_report(3, "Error: %s\n%s", "blank line", "");
    // The empty second argument leaves the text ending in a line feed already, so no second one is
    // added.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: blank line\n");
    EXPECT_EQ(key_waits, 1);
    EXPECT_EQ(read_last_code(), 3);
    clear_last_code();
    EXPECT_EQ(read_last_code(), 0);
}

TEST_F(Reports, LongReportTextsAreWrittenWhole)
{
    clear_exit_on_report();
    // Makes a text of 322 characters, 22 before the digits, which a small fixed buffer would cut
    // short.
    std::string rest(300, '7');
    ::testing::internal::CaptureStderr();
    send_report(1, "Error: %s\n%s", "syntax error -", rest.c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: syntax error -\n" + rest + "\n");
}

TEST_F(Reports, UserTextIsShownVisiblyAndEachReportEndsItsLine)
{
    clear_exit_on_report();
    ::testing::internal::CaptureStderr();
    // A control character is shown as a caret and the character 64 higher: 0x1B becomes ^[ and
    // 0x07 becomes ^G. The line feed between the two parts stays as it is.
    send_report(1, "Error: %s\n%s", "syntax error -", "\x1b]0;X\x07+\x1b[2J");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: syntax error -\n^[]0;X^G+^[[2J\n");
}

TEST_F(Reports, ADisplayReceivesTheFormatAndArguments)
{
    // Static, because only a lambda without captures converts to the plain function pointer that a
    // display is.
    static std::string shown;
    set_report_display([](const char* format, std::va_list args) {
        char text[128];
        std::vsnprintf(text, sizeof text, format, args);
        shown = text;
    });
    clear_exit_on_report();
    send_report(4, "Mathematical error in\nfunction %s()\n(%s)", "log", "singularity");
    EXPECT_EQ(shown, "Mathematical error in\nfunction log()\n(singularity)");
    EXPECT_EQ(key_waits, 0);
    EXPECT_EQ(read_last_code(), 4);
}

TEST_F(Reports, DisabledReportsOnlyKeepTheCode)
{
    error_report.enabled = 0;
    // Still needed with reports disabled, since the exit does not depend on enabled.
    clear_exit_on_report();
    ::testing::internal::CaptureStderr();
    send_report(2, "Error: %s\n%s", "missing )", "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(read_last_code(), 2);
}

// A calculation whose first report ends the program with the report's code.
void parse_and_evaluate(const char* calculation)
{
    // With exit_on_report still set, this hook leaves from inside parse at the first syntax error,
    // so status 0 is reached only by a calculation that reports nothing.
    error_hook = calculator_error_hook;
    std::string text = calculation;
    ExpressionParser parser;
    parse(parser, text.data());
    evaluate(parser.root);
    std::exit(0);
}

TEST_F(Reports, TheFirstReportEndsTheProgramWithItsCode)
{
    // The patterns are anchored at both ends, so a second report or stray output would fail them.
    // The statuses are the syntax codes plus one: 0, 1 and 2 give 1, 2 and 3.
    EXPECT_EXIT(parse_and_evaluate("+3"), ::testing::ExitedWithCode(1), "^Error: syntax error -\n\\+\n$");
    EXPECT_EXIT(parse_and_evaluate("(2"), ::testing::ExitedWithCode(2), "^Error: missing \\)\n$");
    EXPECT_EXIT(parse_and_evaluate(" "), ::testing::ExitedWithCode(3), "^Error: blank line\n$");
    // Two functions are given arguments outside their domain, but only log is reported, because
    // its report ends the program before a second one can appear.
    EXPECT_EXIT(parse_and_evaluate("LN0+ARCSIN2"), ::testing::ExitedWithCode(4),
                "^Mathematical error in\nfunction log\\(\\)\n\\(singularity\\)\n$");
    EXPECT_EXIT(parse_and_evaluate("1+1"), ::testing::ExitedWithCode(0), "^$");
}

TEST_F(Reports, TheEvaluatorsOwnHookWritesOneLineToStandardOutput)
{
    // exit_on_report is still 1 here; the test goes on because this hook does not pass through
    // send_report.
    error_hook = default_error_hook;
    ::testing::internal::CaptureStdout();
    std::string text = "(3+4))";
    ExpressionParser parser;
    EXPECT_EQ(parse(parser, text.data()), 0);
    // Only the surplus parenthesis is quoted, not the whole calculation.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Error: syntax error - )\n");
    EXPECT_EQ(error_state, 1);
}

TEST(SyntaxMessages, Table)
{
    // Plain numbers instead of the enum names, so that renumbering a code fails here.
    EXPECT_STREQ(syntax_message(0), "syntax error -");
    EXPECT_STREQ(syntax_message(1), "missing )");
    EXPECT_STREQ(syntax_message(2), "blank line");
    EXPECT_STREQ(syntax_message(3), "mathematical error in");
    EXPECT_STREQ(syntax_message(9), "out of memory for the calculation");
}

} // namespace
