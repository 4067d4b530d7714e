// Numeric errors: the reports of every math routine, their replacement
// values, and the choices for MOD and the statistical operators' domains.
#include "calc/expr/functions.h"

#include "calc/expr/math_error.h"
#include "calc/expr/math_layer.h"
#include "calc/expr/reports_testing.h"

#include <cmath>
#include <string>

namespace {

using NumericErrors = ReportCapture;

// Checks numeric errors at two levels. The NumericErrors tests evaluate whole calculations and
// compare the captured report with the text math_report builds, which has to match the format
// string in math_error_hook word for word. The MathLayer tests install keep_record instead and
// call the routines directly, so that the raw records and the returned replacements can be
// compared. Both collecting vectors are emptied between the cases of a loop, because the tests
// count entries exactly.
std::string math_report(const char* routine, const char* cause)
{
    return std::string("Mathematical error in\nfunction ") + routine + "()\n(" + cause + ")";
}

struct MathErrorCase {
    const char* calculation;
    // The name carried by the record, not the word typed: LOG reports as "log10", ARCSIN as
    // "asin", PN40 as "pow".
    const char* routine;
    const char* cause;
};

// Each calculation must cause exactly one report. Several sit just past a limit: 710 exceeds
// EXP_LIMIT (about 709.78), and the right operand of 7MOD0.5 truncates to 0. SIN1E10 lies between
// 2^32 and 2^52 (partial loss) and COS1E16 beyond 2^52 (total loss), yet both kinds share one
// cause text.
constexpr MathErrorCase math_error_cases[] = {
    {"LN0", "log", "singularity"},
    {"LN(0-1)", "log", "domain error"},
    {"LOG0", "log10", "singularity"},
    {"LOG(0-5)", "log10", "domain error"},
    {"EXP710", "exp", "overflow"},
    {"EXP(0-710)", "exp", "underflow"},
    {"ARCSIN2", "asin", "domain error"},
    {"ARCCOS(0-1.5)", "acos", "domain error"},
    {"0POW0", "pow", "domain error"},
    {"0POW(0-1)", "pow", "domain error"},
    {"(0-8)POW(1/3)", "pow", "domain error"},
    {"10POW400", "pow", "overflow"},
    {"(0-10)POW401", "pow", "overflow"},
    {"10POW(0-400)", "pow", "underflow"},
    {"SIN1E10", "sin", "loss of precision"},
    {"COS1E16", "cos", "loss of precision"},
    {"TAN1E10", "tan", "loss of precision"},
    {"PN40", "pow", "underflow"},
    {"LFACT(0-1)", "lfact", "domain error"},
    {"7MOD0", "mod", "domain error"},
    {"7MOD0.5", "mod", "domain error"},
    {"1E999MOD2", "mod", "domain error"},
    {"3PX0", "px", "domain error"},
    {"3PT(0-1)", "pt", "domain error"},
    {"1000PX1000", "gamma_series", "loss of precision"},
};

TEST_F(NumericErrors, EachReportNamesTheRoutineAndTheCause)
{
    for (const MathErrorCase& c : math_error_cases) {
        // SetUp runs once per test, not once per case, so the reports of the previous calculation
        // must be dropped here.
        captured_reports.clear();
        Outcome out = run(c.calculation);
        EXPECT_EQ(out.parsed, 1) << c.calculation;
        // A fatal check, since the next line indexes the first report.
        ASSERT_EQ(captured_reports.size(), 1u) << c.calculation;
        EXPECT_EQ(captured_reports[0], (CapturedReport{4, math_report(c.routine, c.cause)}))
            << c.calculation;
        EXPECT_EQ(error_state, 4) << c.calculation;
    }
}

TEST_F(NumericErrors, EvaluationGoesOnAfterAReport)
{
    // LN0 is replaced by minus infinity and ARCSIN2 by 0, so the sum is -inf + 0 + 1 = -inf; the
    // second report shows that the first did not stop evaluation.
    Outcome out = run("LN0+ARCSIN2+1");
    EXPECT_EQ(captured_reports.size(), 2u);
    EXPECT_EQ(out.value, -HUGE_VAL);
}

// Records handed to the handler, which leaves the replacement unchanged.
std::vector<MathErrorRecord> records;
int keep_record(MathErrorRecord& record)
{
    // The copy shares the name pointer, so a routine's name has to outlive the call that raised
    // the record.
    records.push_back(record);
    // Nonzero marks the record as dealt with, which keeps the layer from writing to standard
    // error.
    return 4;
}

class MathLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        records.clear();
        set_math_error_handler(keep_record);
    }
    // The handler stays installed until replaced, so it is removed before other tests run.
    void TearDown() override { set_math_error_handler(nullptr); }
};

struct ReplacementCase {
    double (*routine)(double);
    double arg;
    MathErrorKind kind;
    const char* name;
    double value;
};

TEST_F(MathLayer, RecordsCarryKindNameArgumentAndReplacement)
{
    // Negative zero counts as zero, a singularity, not as a negative argument. The exp limits are
    // symmetric: -709.8 already gives 0 with an underflow. An infinite argument to sin is a total
    // loss, and to exp an overflow or underflow by its sign.
    const ReplacementCase cases[] = {
        {math_log, 0.0, MATH_SINGULARITY, "log", -HUGE_VAL},
        {math_log, -0.0, MATH_SINGULARITY, "log", -HUGE_VAL},
        {math_log, -2.0, MATH_DOMAIN, "log", -HUGE_VAL},
        {math_log10, 0.0, MATH_SINGULARITY, "log10", -HUGE_VAL},
        {math_log10, -1.0, MATH_DOMAIN, "log10", -HUGE_VAL},
        {math_exp, 709.8, MATH_OVERFLOW, "exp", HUGE_VAL},
        {math_exp, -709.8, MATH_UNDERFLOW, "exp", 0.0},
        {math_asin, 1.5, MATH_DOMAIN, "asin", 0.0},
        {math_acos, -1.0000001, MATH_DOMAIN, "acos", 0.0},
        {math_sin, 1e17, MATH_TOTAL_LOSS, "sin", 0.0},
        {math_cos, -1e300, MATH_TOTAL_LOSS, "cos", 0.0},
        {math_tan, 1e10, MATH_PARTIAL_LOSS, "tan", 0.0},
        {math_tan, 1e17, MATH_TOTAL_LOSS, "tan", 0.0},
        {math_sin, HUGE_VAL, MATH_TOTAL_LOSS, "sin", 0.0},
        {math_exp, HUGE_VAL, MATH_OVERFLOW, "exp", HUGE_VAL},
        {math_exp, -HUGE_VAL, MATH_UNDERFLOW, "exp", 0.0},
    };
    for (const ReplacementCase& c : cases) {
        records.clear();
        double value = c.routine(c.arg);
        ASSERT_EQ(records.size(), 1u) << c.name << " " << c.arg;
        EXPECT_EQ(records[0].kind, c.kind) << c.name << " " << c.arg;
        // Compares the characters; EXPECT_EQ would compare the two pointers.
        EXPECT_STREQ(records[0].name, c.name);
        EXPECT_EQ(records[0].arg1, c.arg);
        EXPECT_EQ(value, c.value) << c.name << " " << c.arg;
    }
    // Partial loss of precision keeps the computed value.
    records.clear();
    // 1e10 lies above 2^32 (about 4.29e9) and below 2^52 (about 4.5e15), so a record is made but
    // the sine is still returned.
    EXPECT_EQ(math_sin(1e10), std::sin(1e10));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, MATH_PARTIAL_LOSS);
}

// Arguments just inside the limits: 709.78 is below EXP_LIMIT and 4e9 is below 2^32. An infinite
// argument to log and NaN arguments pass through without a record.
TEST_F(MathLayer, ArgumentsInsideTheDomainsReportNothing)
{
    EXPECT_EQ(math_log(1.0), 0.0);
    EXPECT_EQ(math_log(HUGE_VAL), HUGE_VAL);
    EXPECT_EQ(math_exp(709.78), std::exp(709.78));
    EXPECT_EQ(math_exp(-709.78), std::exp(-709.78));
    EXPECT_EQ(math_asin(1.0), std::asin(1.0));
    EXPECT_EQ(math_acos(-1.0), std::acos(-1.0));
    EXPECT_EQ(math_sin(4e9), std::sin(4e9));
    EXPECT_TRUE(std::isnan(math_log(NAN)));
    EXPECT_TRUE(std::isnan(math_asin(NAN)));
    EXPECT_TRUE(records.empty());
}

TEST_F(MathLayer, PowerRules)
{
    struct PowCase {
        double a, b, value;
        int reports;
    };
    // A negative base needs an exponent that is a 32-bit integer: 2147483647 is the largest and,
    // being odd, gives -1, while 2^32 is a domain error with value 0. An overflow keeps the sign
    // of the power, so -2 to the odd 1025 is -inf. 2 to the -1080 lies below the smallest double,
    // 2^-1074, and becomes 0 with a report.
    const PowCase cases[] = {
        {NAN, 1, NAN, 0},          // b = 1 gives a unchanged
        {-5, 1, -5, 0},
        {0, 2.5, 0, 0},
        {0, 0, 0, 1},
        {0, -2, 0, 1},
        {-2, 3, -8, 0},
        {-2, 2, 4, 0},
        {-2, -1, -0.5, 0},
        {-2, 0.5, 0, 1},
        {-2, 4294967296.0, 0, 1}, // outside the 32-bit integers
        {-1, 2147483647.0, -1, 0},
        {2, 0.5, std::sqrt(2.0), 0},
        {2, 1024, HUGE_VAL, 1},
        {-2, 1025, -HUGE_VAL, 1},
        {2, -1080, 0, 1},
        {HUGE_VAL, 2, HUGE_VAL, 1}, // infinite arguments follow the same rules
        {2, HUGE_VAL, HUGE_VAL, 1},
        {0.5, HUGE_VAL, 0, 1},
        {2, -HUGE_VAL, 0, 1},
        {1, HUGE_VAL, 1, 0},
    };
    for (const PowCase& c : cases) {
        records.clear();
        double value = math_pow(c.a, c.b);
        // NaN compares unequal even to itself, so an expected NaN needs its own test.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(value)) << c.a << " pow " << c.b;
        else
            EXPECT_EQ(value, c.value) << c.a << " pow " << c.b;
        EXPECT_EQ(static_cast<int>(records.size()), c.reports) << c.a << " pow " << c.b;
    }
}

TEST_F(MathLayer, UnhandledRecordIsWrittenByTheLayer)
{
    // Replaces keep_record for this test only; returning 0 hands the record back to the layer,
    // which must then print it and still return the replacement.
    set_math_error_handler([](MathErrorRecord&) { return 0; });
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(math_log(0.0), -HUGE_VAL);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "log: singularity\n");
}

// Needs no fixture, since only the mapping from number to text is tested. 0 and 7 lie just outside
// the kinds 1 to 6.
TEST(MathErrorCause, KindsAndUnknown)
{
    EXPECT_STREQ(math_error_cause(1), "domain error");
    EXPECT_STREQ(math_error_cause(2), "singularity");
    EXPECT_STREQ(math_error_cause(3), "overflow");
    EXPECT_STREQ(math_error_cause(4), "underflow");
    EXPECT_STREQ(math_error_cause(5), "loss of precision");
    EXPECT_STREQ(math_error_cause(6), "loss of precision");
    EXPECT_STREQ(math_error_cause(7), "unknown cause");
    EXPECT_STREQ(math_error_cause(0), "unknown cause");
}

TEST_F(MathLayer, ModuloOfTruncatedOperands)
{
    struct ModCase {
        double a, b, value;
    };
    // Operands are truncated first: 7.9 MOD 2.5 is 7 MOD 2 = 1. The result takes the sign of the
    // left operand, so -7 MOD 3 is -1. For -32768 MOD -1 the quotient 32768 does not fit in 16
    // bits, yet the remainder must be 0. 100000 and 2^60 take the exact path beyond 16 bits:
    // 100000 - 14285 * 7 = 5.
    const ModCase cases[] = {
        {7, 3, 1},          {-7, 3, -1},      {7, -3, 1},        {-7, -3, -1},
        {7.9, 2.5, 1},      {32767, 10, 7},   {-32768, -1, 0},   {-32768, 7, -1},
        {100000, 7, 5},     {-1e9, 7, -6},    {0.5, 3, 0},       {0x1p60, 3, 1},
    };
    for (const ModCase& c : cases)
        EXPECT_EQ(operator_mod(c.a, c.b), c.value) << c.a << " MOD " << c.b;
    EXPECT_TRUE(records.empty());
    // 0.9 truncates to 0, so it is refused like a zero divisor. These three calls must leave one
    // record each.
    EXPECT_TRUE(std::isnan(operator_mod(7, 0.9)));
    EXPECT_TRUE(std::isnan(operator_mod(HUGE_VAL, 2)));
    EXPECT_TRUE(std::isnan(operator_mod(2, NAN)));
    EXPECT_EQ(records.size(), 3u);
}

TEST_F(MathLayer, StatisticalOperatorsOutsideTheirDomains)
{
    EXPECT_TRUE(std::isnan(operator_px(3, 0)));
    EXPECT_TRUE(std::isnan(operator_px(3, -2)));
    EXPECT_TRUE(std::isnan(operator_pt(0, 0)));
    EXPECT_TRUE(std::isnan(function_lfact(-1)));
    // The whole range from -1 down is refused, even -2.5, where the gamma function itself is
    // finite.
    EXPECT_TRUE(std::isnan(function_lfact(-2.5)));
    EXPECT_EQ(records.size(), 5u);
    // Drops the five expected records so that the final check covers only the calls below.
    records.clear();
    // A chi-square value below 0 is exceeded with certainty.
    EXPECT_EQ(operator_px(-1, 3), 1.0);
    // log_gamma(0.5) is the logarithm of the square root of pi, about 0.57236.
    EXPECT_NEAR(function_lfact(-0.5), 0.5723649429247, 1e-9);
    EXPECT_EQ(function_lfact(HUGE_VAL), HUGE_VAL);
    EXPECT_TRUE(std::isnan(function_lfact(NAN)));
    // Unlike MOD, PX and PT turn infinite or NaN operands into NaN without leaving a record.
    EXPECT_TRUE(std::isnan(operator_px(HUGE_VAL, 1)));
    EXPECT_TRUE(std::isnan(operator_px(1, NAN)));
    EXPECT_TRUE(std::isnan(operator_pt(1, HUGE_VAL)));
    EXPECT_TRUE(std::isnan(operator_pt(-HUGE_VAL, 3)));
    EXPECT_TRUE(records.empty());
}

} // namespace
