// Our thin layer over the math routines: each detects the numeric errors of
// the System V convention, hands a MathErrorRecord to the installed handler
// (none until the program installs one) and returns the record's replacement.
#pragma once

#include <cstdint>

enum MathErrorKind : std::int16_t {
    MATH_DOMAIN = 1,
    MATH_SINGULARITY = 2,
    MATH_OVERFLOW = 3,
    MATH_UNDERFLOW = 4,
    MATH_TOTAL_LOSS = 5,
    MATH_PARTIAL_LOSS = 6,
};

struct MathErrorRecord {
    std::int16_t kind;  // MathErrorKind
    const char* name;   // routine: "log", "log10", "exp", "pow", "asin", ...
    double arg1;        // the routine's argument
    double arg2;        // second argument (pow only)
    double retval;      // what the routine returns after the report
};

// Receives every record; nonzero means dealt with (the layer then prints
// nothing); on 0 the layer writes "NAME: cause" to standard error. Either
// way the routine returns record.retval.
using MathErrorHandler = int (*)(MathErrorRecord& record);
void set_math_error_handler(MathErrorHandler handler); // null: none

// The cause text of a record kind: "domain error", "singularity",
// "overflow", "underflow", "loss of precision", else "unknown cause".
const char* math_error_cause(int kind);

// Hands a record to the handler and returns its replacement value; used by
// the routines below and by the calculator's own checks (MOD, PX, ...).
double raise_math_error(MathErrorKind kind, const char* name, double arg1, double arg2,
                        double retval);

// |x| from which sine, cosine and tangent report partial and total loss of
// precision: past 2^32 the argument's rounding reaches the seventh digit of
// the result, past 2^52 the argument has no fractional part left at all.
constexpr double TRIG_PARTIAL_LOSS = 0x1p32;
constexpr double TRIG_TOTAL_LOSS = 0x1p52;
// Largest argument of exp with a finite double result.
constexpr double EXP_LIMIT = 709.782712893384;

double math_log(double x);
double math_log10(double x);
double math_exp(double x);
double math_pow(double a, double b);
double math_asin(double x);
double math_acos(double x);
double math_sin(double x);
double math_cos(double x);
double math_tan(double x);
