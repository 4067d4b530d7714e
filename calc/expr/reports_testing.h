// Test fixture: captures every report of the calculator instead of showing
// it, so that tests see each report's code and exact text.
#pragma once

#include "calc/expr/error_report.h"
#include "calc/expr/expression_parser.h"
#include "calc/expr/math_error.h"
#include "calc/expr/math_layer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// Runs calculations with reports diverted into a vector. SetUp installs the calculator's hooks and
// makes capture_report the display, run parses and evaluates a text, and whatever is reported on
// the way lands in captured_reports for the test to compare. Reports pile up over several runs
// until cleared.
struct CapturedReport {
    int code;
    std::string text;
    bool operator==(const CapturedReport&) const = default;
};

// Inline gives all source files that include this header one shared vector.
inline std::vector<CapturedReport> captured_reports;

inline void capture_report(const char* format, std::va_list args)
{
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    // The display receives no code, so it is read from error_report, which must already hold it.
    captured_reports.push_back({error_report.last_code, text});
}

// GoogleTest finds this by argument-dependent lookup and prints it when a comparison fails.
inline void PrintTo(const CapturedReport& r, std::ostream* os)
{
    *os << "{" << r.code << ", \"" << r.text << "\"}";
}

class ReportCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        captured_reports.clear();
        saved_ = error_report;
        error_report.display = capture_report;
        error_report.exit_on_report = 0;
        error_report.last_code = 0;
        error_hook = calculator_error_hook;
        set_math_error_handler(math_error_hook);
        error_state = 0;
    }
    void TearDown() override
    {
        error_report = saved_;
        error_hook = default_error_hook;
        set_math_error_handler(nullptr);
        error_state = 0;
    }

    // Parses and (when parse succeeds) evaluates a calculation.
    struct Outcome {
        int parsed;
        double value;
    };
    Outcome run(const std::string& calculation)
    {
        // parse takes a mutable, NUL-terminated buffer, hence the copy.
        std::vector<char> text(calculation.begin(), calculation.end());
        text.push_back('\0');
        ExpressionParser parser;
        int ok = parse(parser, text.data());
        // A failed parse also yields 0.0, so check parsed before trusting value.
        double value = ok ? evaluate(parser.root) : 0.0;
        dispose(parser);
        return {ok, value};
    }

private:
    ErrorReport saved_;
};
