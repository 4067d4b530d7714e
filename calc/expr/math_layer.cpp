// The math routines with System V style error records.
#include "calc/expr/math_layer.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

namespace {

// Shared by all routines of the layer. While it is null, each record is printed to standard error.
MathErrorHandler math_error_handler = nullptr;

struct MathCause {
    int kind;
    const char* text;
};

constexpr MathCause math_causes[] = {
    {MATH_DOMAIN, "domain error"},
    {MATH_SINGULARITY, "singularity"},
    {MATH_OVERFLOW, "overflow"},
    {MATH_UNDERFLOW, "underflow"},
    {MATH_TOTAL_LOSS, "loss of precision"},
    {MATH_PARTIAL_LOSS, "loss of precision"},
};

// Zero is tested first, and -0.0 matches it too. NaN fails both tests and passes through fn. The
// name is a parameter so that one body can report as "log" or "log10".
double logarithm(double x, const char* name, double (*fn)(double))
{
    if (x == 0.0)
        return raise_math_error(MATH_SINGULARITY, name, x, 0.0, -HUGE_VAL);
    if (x < 0.0)
        return raise_math_error(MATH_DOMAIN, name, x, 0.0, -HUGE_VAL);
    return fn(x);
}

double periodic(double x, const char* name, double (*fn)(double))
{
    double magnitude = std::fabs(x);
    // Total loss has to be tested first, since such a magnitude also meets the partial limit.
    if (magnitude >= TRIG_TOTAL_LOSS)
        return raise_math_error(MATH_TOTAL_LOSS, name, x, 0.0, 0.0);
    // fn(x) is evaluated before the handler runs, so the handler sees the computed value and may
    // replace it.
    if (magnitude >= TRIG_PARTIAL_LOSS)
        return raise_math_error(MATH_PARTIAL_LOSS, name, x, 0.0, fn(x));
    return fn(x);
}

double arc(double x, const char* name, double (*fn)(double))
{
    if (std::fabs(x) > 1.0)
        return raise_math_error(MATH_DOMAIN, name, x, 0.0, 0.0);
    return fn(x);
}

// NaN and infinities fail the range test. A whole number outside the range is refused too, so -2
// pow 4294967296 is a domain error.
bool is_whole_int32(double b)
{
    return b >= -2147483648.0 && b <= 2147483647.0 && std::trunc(b) == b;
}

} // namespace

// Takes an int, so a value outside the enumeration still gets a text.
const char* math_error_cause(int kind)
{
    for (const MathCause& cause : math_causes)
        if (cause.kind == kind)
            return cause.text;
    return "unknown cause";
}

void set_math_error_handler(MathErrorHandler handler)
{
    math_error_handler = handler;
}

double raise_math_error(MathErrorKind kind, const char* name, double arg1, double arg2,
                        double retval)
{
    // The handler receives this record by reference and can change retval, which is why the return
    // reads the record and not the parameter.
    MathErrorRecord record{kind, name, arg1, arg2, retval};
    if (!math_error_handler || math_error_handler(record) == 0)
        std::fprintf(stderr, "%s: %s\n", name, math_error_cause(kind));
    return record.retval;
}

// std::log is overloaded; the cast picks the double version so that it can be passed as a pointer.
double math_log(double x) { return logarithm(x, "log", static_cast<double (*)(double)>(std::log)); }
double math_log10(double x) { return logarithm(x, "log10", static_cast<double (*)(double)>(std::log10)); }

double math_exp(double x)
{
    // Infinite arguments too: exp(inf) is no finite answer, exp(-inf) none
    // that is not rounded to 0.
    if (x > EXP_LIMIT)
        return raise_math_error(MATH_OVERFLOW, "exp", x, 0.0, HUGE_VAL);
    // Below about -708.4 the result is already subnormal, but down to this limit it is returned
    // without a report.
    if (x < -EXP_LIMIT)
        return raise_math_error(MATH_UNDERFLOW, "exp", x, 0.0, 0.0);
    return std::exp(x);
}

double math_pow(double a, double b)
{
    if (b == 1.0)
        return a;
    // A power of 0, a negative one or NaN fails the test for b > 0 and is reported: 0 pow 0 is a
    // domain error here, whereas std::pow gives 1.
    if (a == 0.0) {
        if (b > 0.0)
            return 0.0;
        return raise_math_error(MATH_DOMAIN, "pow", a, b, 0.0);
    }
    bool negate = false;
    double base = a;
    if (a < 0.0) {
        if (!is_whole_int32(b))
            return raise_math_error(MATH_DOMAIN, "pow", a, b, 0.0);
        base = -a;
        // fmod keeps the sign of b, so an odd negative power gives -1; comparing with 0 covers
        // both signs. -2 pow 3 is computed as 8 and then negated.
        negate = std::fmod(b, 2.0) != 0.0;
    }
    double result = std::pow(base, b);
    if (negate)
        result = -result;
    // Also for infinite arguments: 2 pow inf overflows, 0.5 pow inf underflows.
    if (std::isinf(result))
        return raise_math_error(MATH_OVERFLOW, "pow", a, b, result);
    // Subnormal results are reported and replaced by 0 as well, not just those that have already
    // reached 0.
    if (std::fabs(result) < DBL_MIN)
        return raise_math_error(MATH_UNDERFLOW, "pow", a, b, 0.0);
    return result;
}

double math_asin(double x) { return arc(x, "asin", static_cast<double (*)(double)>(std::asin)); }
double math_acos(double x) { return arc(x, "acos", static_cast<double (*)(double)>(std::acos)); }
double math_sin(double x) { return periodic(x, "sin", static_cast<double (*)(double)>(std::sin)); }
double math_cos(double x) { return periodic(x, "cos", static_cast<double (*)(double)>(std::cos)); }

// Does not use periodic, because the tangent returns 0 for partial loss too instead of the
// computed value.
double math_tan(double x)
{
    if (std::fabs(x) >= TRIG_PARTIAL_LOSS)
        return raise_math_error(std::fabs(x) >= TRIG_TOTAL_LOSS ? MATH_TOTAL_LOSS : MATH_PARTIAL_LOSS,
                                "tan", x, 0.0, 0.0);
    return std::tan(x);
}
