// Accuracy of the statistical routines against independent reference values
// (computed once with SciPy 1.10: chi2.sf, 2*t.sf, norm.cdf, gammaln).
#include "calc/expr/statistics.h"

#include "calc/expr/functions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Compares the calculator's operators, functions and routines with reference values held in
// tables. Each table row holds the arguments and the expected result, and one loop per table calls
// the operator or function and prints the failing arguments. The tolerance is part relative and
// part absolute, except for the normal distribution, which has one absolute bound. A last test
// calls the routines directly at the ends of their ranges.
struct BinaryReference {
    double a, b, expected;
};
struct UnaryReference {
    double x, expected;
};

// a PX b: chi2.sf(a, b).
constexpr BinaryReference px_reference[] = {
    {3.84, 1, 0.05004352124870519},
    {11.07, 5, 0.050009618622405425},
    {0, 3, 1.0},
    {0.5, 1, 0.47950012218695337},
    {1, 2, 0.6065306597126334},
    {2.5, 4, 0.6446357929354278},
    {10, 10, 0.44049328506521257},
    {18.307, 10, 0.05000058909139812},
    {30, 20, 0.06985366069940986},
    {50, 30, 0.01240206071890054},
    {100, 80, 0.064570368921133},
    {0.01, 1, 0.920344325445942},
    {0.0001, 2, 0.9999500012499791},
    {5, 0.5, 0.009213748479540037},
    {40, 10, 1.694474393006737e-05},
    {70, 30, 4.85491887861692e-05},
    {150, 100, 0.0009039320423540184},
    {200, 190, 0.2951793069014433},
};

// a PT b: 2 * t.sf(|a|, b).
constexpr BinaryReference pt_reference[] = {
    {2.228, 10, 0.05001177181711133},
    {0, 5, 1.0},
    {1, 1, 0.49999999999999956},
    {1.96, 1000, 0.05027318495574871},
    {2.0, 3, 0.1393259685588431},
    {0.5, 2, 0.6666666666666667},
    {3.0, 30, 0.005389964065651944},
    {12.706, 1, 0.05000080235813317},
    {0.1, 50, 0.9207442136529701},
    {5, 5, 0.0041047159800533225},
    {2.576, 100, 0.011457019413466284},
    {0.7, 0.5, 0.6854006625207667},
    {4.0, 200, 8.913095218593457e-05},
    {-2.0, 3, 0.1393259685588431},
};

// PN x: norm.cdf(x).
constexpr UnaryReference pn_reference[] = {
    {0, 0.5},
    {1.96, 0.9750021048517795},
    {-1.96, 0.024997895148220435},
    {0.5, 0.6914624612740131},
    {-0.5, 0.3085375387259869},
    {1, 0.8413447460685429},
    {-1, 0.15865525393145707},
    {2, 0.9772498680518208},
    {-2, 0.022750131948179195},
    {3, 0.9986501019683699},
    {-3, 0.0013498980316300933},
    {4, 0.9999683287581669},
    {-4, 3.167124183311986e-05},
    {5.5, 0.9999999810104375},
    {-6, 9.865876450376946e-10},
    {0.1, 0.539827837277029},
    {2.326, 0.9899907246591323},
};

// LFACT x: gammaln(x + 1).
constexpr UnaryReference lfact_reference[] = {
    {0, 0.0},
    {1, 0.0},
    {4, 3.1780538303479458},
    {5, 4.787491742782046},
    {10, 15.104412573075516},
    {0.5, -0.12078223763524526},
    {-0.5, 0.5723649429247},
    {2.5, 1.2009736023470743},
    {20, 42.335616460753485},
    {50, 148.47776695177302},
    {100, 363.73937555556347},
    {170, 706.5730622457875},
    {1000, 5912.128178488164},
    {100000.0, 1051299.2218991218},
    {-0.9, 2.2527126517342064},
    {0.001, -0.0005763935982832711},
};

// The continued fractions and series stop at a relative change of 3e-7.
TEST(Statistics, ChiSquareUpperTail)
{
    // The absolute 1e-9 takes over where the tail is tiny: 40 PX 10 expects 1.69e-5, so the
    // relative part is only 3.4e-11. At 0 PX 3 the relative part, 2e-6, decides.
    for (const BinaryReference& r : px_reference)
        EXPECT_NEAR(operator_px(r.a, r.b), r.expected, 2e-6 * r.expected + 1e-9)
            << r.a << " PX " << r.b;
}

TEST(Statistics, StudentTTwoTails)
{
    // The rows for 2.0 and -2.0 with 3 degrees of freedom expect the same value, so the sign of a
    // must not matter. The row with b = 0.5 keeps fractional degrees of freedom working.
    for (const BinaryReference& r : pt_reference)
        EXPECT_NEAR(operator_pt(r.a, r.b), r.expected, 2e-6 * r.expected + 1e-9)
            << r.a << " PT " << r.b;
}

// Abramowitz and Stegun 26.2.16: its stated bound is 1e-5, the formula's
// true error reaches 1.14e-5 (near x = 0.5).
TEST(Statistics, NormalLowerTail)
{
    // The bound is absolute, so in the far tail, as at x = -6, a row shows only that the result
    // lies close to 0.
    for (const UnaryReference& r : pn_reference)
        EXPECT_NEAR(function_pn(r.x), r.expected, 1.2e-5) << "PN " << r.x;
}

// Six-term Lanczos series: absolute error near 1e-10, relative beyond.
TEST(Statistics, LogFactorial)
{
    // At x = 0 and 1 the expected value is 0, so only the 1e-9 remains; at 100000 the tolerance
    // grows to about 1.05e-4. The fabs keeps negative values, as at x = 0.5, from shrinking it.
    for (const UnaryReference& r : lfact_reference)
        EXPECT_NEAR(function_lfact(r.x), r.expected, 1e-9 + 1e-10 * std::fabs(r.expected))
            << "LFACT " << r.x;
}

TEST(Statistics, DefinedEndPoints)
{
    // Nothing lies below 0, so the upper tail is the whole distribution, and the result must be
    // exactly 1.
    EXPECT_EQ(gamma_q(1.5, 0.0), 1.0);
    EXPECT_EQ(beta_i(2.5, 0.5, 1.0), 1.0);
    EXPECT_EQ(beta_i(2.5, 0.5, 0.0), 0.0);
    // At 0 the three coefficients of the formula sum to 1.253314, and times 0.3989423 that gives
    // 0.5 only to single-precision rounding, hence no exact comparison.
    EXPECT_NEAR(normal_cdf(0.0), 0.5, 1e-7);
    // Infinite arguments must give the exact limits and not a NaN.
    EXPECT_EQ(normal_cdf(HUGE_VAL), 1.0);
    EXPECT_EQ(normal_cdf(-HUGE_VAL), 0.0);
}

} // namespace
