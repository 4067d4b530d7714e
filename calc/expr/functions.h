// Values of the calculator's named functions and of the operators that are
// not plain arithmetic (MOD, POW, PX, PT), with their numeric error reports.
#pragma once

double function_abs(double x);
double function_log(double x);    // base 10, through "log10"
double function_ln(double x);     // through "log"
double function_exp(double x);
double function_sin(double x);
double function_cos(double x);
double function_tan(double x);
double function_arcsin(double x);
double function_arccos(double x);
double function_arctan(double x);
double function_pn(double x);     // normal_cdf
// log_gamma(x + 1); x <= -1 is a domain error of "lfact" (value NaN).
// LFACT of +inf is +inf.
double function_lfact(double x);

// Remainder of the operands truncated toward zero, with the sign of a
// (16-bit arithmetic within -32768..32767, the exact remainder beyond).
// A right operand that truncates to 0, or an infinite or NaN operand, is a
// domain error of "mod" (value NaN).
double operator_mod(double a, double b);
double operator_pow(double a, double b);
// Chi-square upper tail gamma_q(b/2, a/2); b <= 0 degrees of freedom is a
// domain error of "px" (value NaN). An infinite or NaN operand of PX or PT
// gives NaN without a report.
double operator_px(double a, double b);
// Two-tailed Student's t, beta_i(b/2, 0.5, b/(b+a²)); b <= 0 degrees of
// freedom is a domain error of "pt" (value NaN).
double operator_pt(double a, double b);
