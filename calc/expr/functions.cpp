// The named functions and the MOD, POW, PX and PT operators.
#include "calc/expr/functions.h"

#include "calc/expr/math_layer.h"
#include "calc/expr/statistics.h"

#include <cmath>

// The plain functions forward to a math routine, so their errors are reported under that routine's
// name, while absolute value and arctangent go straight to the C library because they accept every
// real argument. LFACT, MOD, PX and PT check their own operands first and raise a record under
// their own name before the statistics routines run. The value returned on an error is whatever
// the installed handler leaves in the record.
double function_abs(double x) { return std::fabs(x); }
double function_log(double x) { return math_log10(x); }
double function_ln(double x) { return math_log(x); }
double function_exp(double x) { return math_exp(x); }
double function_sin(double x) { return math_sin(x); }
double function_cos(double x) { return math_cos(x); }
double function_tan(double x) { return math_tan(x); }
double function_arcsin(double x) { return math_asin(x); }
double function_arccos(double x) { return math_acos(x); }
double function_arctan(double x) { return std::atan(x); }
double function_pn(double x) { return normal_cdf(x); }

double function_lfact(double x)
{
    // NaN fails this comparison and passes through log_gamma without a report.
    if (x <= -1.0)
        return raise_math_error(MATH_DOMAIN, "lfact", x, 0.0, NAN);
    if (std::isinf(x))
        return x; // the approximation itself would give inf - inf
    return log_gamma(x + 1.0);
}

double operator_mod(double a, double b)
{
    // Truncation precedes the zero test, so 7 MOD 0.5 counts as 7 MOD 0 and is reported.
    double left = std::trunc(a);
    double right = std::trunc(b);
    if (right == 0.0 || !std::isfinite(left) || !std::isfinite(right))
        return raise_math_error(MATH_DOMAIN, "mod", a, b, NAN);
    // fmod of whole numbers is exact and equals the 16-bit remainder
    // wherever that one is defined.
    return std::fmod(left, right);
}

double operator_pow(double a, double b) { return math_pow(a, b); }

double operator_px(double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return NAN;
    if (b <= 0.0)
        return raise_math_error(MATH_DOMAIN, "px", a, b, NAN);
    return gamma_q(b / 2.0, a / 2.0);
}

double operator_pt(double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return NAN;
    if (b <= 0.0)
        return raise_math_error(MATH_DOMAIN, "pt", a, b, NAN);
    // Squaring a makes the result the same for either sign. At a = 0 the last argument is 1 and
    // the probability comes out as 1.
    return beta_i(b / 2.0, 0.5, b / (b + a * a));
}
