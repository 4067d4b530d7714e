// Log gamma, incomplete gamma and beta, and the normal probability.
#include "calc/expr/statistics.h"

#include "calc/expr/math_layer.h"

#include <cmath>

// These routines compute chi-square, Student's t and normal probabilities from series and
// continued fractions. gamma_q and beta_i choose the expansion that converges quickly for their
// arguments and scale it by a factor built from log_gamma, kept as logarithms until one final
// exponential so that large gammas do not overflow. Logarithms, exponentials and powers go through
// the math layer, so an error inside them is reported under that routine's name.
double log_gamma(double x)
{
    double y = x - 1.0;
    double t = y + 5.5;
    t = t - (y + 0.5) * math_log(t);
    double s = 1.0;
    for (double c : LANCZOS_COEFFICIENTS) {
        y = y + 1.0;
        s = s + c / y;
    }
    return -t + math_log(SQRT_TWO_PI * s);
}

double gamma_q(double a, double x)
{
    // The series yields the lower tail, hence the complement; the fraction yields the upper tail
    // directly. 3 PX 2 is gamma_q(1, 1.5) and uses the series, while 8 PX 2 is gamma_q(1, 4) and
    // uses the fraction.
    if (x < a + 1.0)
        return 1.0 - gamma_series(a, x);
    return gamma_fraction(a, x);
}

double gamma_series(double a, double x)
{
    double g = log_gamma(a);
    if (x <= 0.0)
        return 0.0;
    double ap = a;
    double term = 1.0 / a;
    double sum = term;
    for (int n = 0; n < ITERATION_LIMIT; ++n) {
        ap = ap + 1.0;
        // Each term is the previous one times x / (a + n), so no power or factorial is computed on
        // its own.
        term = term * (x / ap);
        sum = sum + term;
        if (std::fabs(term) < std::fabs(sum) * CONVERGENCE_EPS)
            return sum * math_exp(-x + a * math_log(x) - g);
    }
    double last = sum * math_exp(-x + a * math_log(x) - g);
    // Without convergence the sum reached so far is still the replacement value, reported as a
    // partial loss.
    return raise_math_error(MATH_PARTIAL_LOSS, "gamma_series", a, x, last);
}

double gamma_fraction(double a, double x)
{
    double g = log_gamma(a);
    double g_old = 0.0;
    double gn = 0.0;
    double a0 = 1.0, a1 = x, b0 = 0.0, b1 = 1.0, fac = 1.0;
    for (int n = 1; n <= ITERATION_LIMIT; ++n) {
        double an = n;
        double ana = an - a;
        // Each pass advances the fraction by two steps. Multiplying by fac, the reciprocal of the
        // last denominator, keeps the growing terms within range.
        a0 = (a1 + a0 * ana) * fac;
        b0 = (b1 + b0 * ana) * fac;
        double anf = an * fac;
        a1 = x * a0 + anf * a1;
        b1 = x * b0 + anf * b1;
        // A zero denominator cannot be used for scaling; the pass then keeps the old factor and
        // estimate.
        if (a1 != 0.0) {
            fac = 1.0 / a1;
            gn = b1 * fac;
            if (std::fabs((gn - g_old) / gn) < CONVERGENCE_EPS)
                return math_exp(-x + a * math_log(x) - g) * gn;
            g_old = gn;
        }
    }
    double last = math_exp(-x + a * math_log(x) - g) * gn;
    return raise_math_error(MATH_PARTIAL_LOSS, "gamma_fraction", a, x, last);
}

double beta_i(double a, double b, double x)
{
    double bt = 0.0;
    // At x = 0 or 1 one of the logarithms would raise a singularity record. The factor is 0 there,
    // which gives exactly 0 or 1.
    if (x != 0.0 && x != 1.0)
        bt = math_exp(log_gamma(a + b) - log_gamma(a) - log_gamma(b) + a * math_log(x) +
                      b * math_log(1.0 - x));
    // The fraction converges quickly below this bound. Above it the symmetry I_x(a, b) = 1 -
    // I_(1-x)(b, a) is used, so a and b change places.
    if (x < (a + 1.0) / (a + b + 2.0))
        return bt * beta_fraction(a, b, x) / a;
    return 1.0 - bt * beta_fraction(b, a, 1.0 - x) / b;
}

double beta_fraction(double a, double b, double x)
{
    double qab = a + b, qap = a + 1.0, qam = a - 1.0;
    double bz = 1.0 - qab * x / qap;
    double am = 1.0, bm = 1.0, az = 1.0;
    for (int m = 1; m <= ITERATION_LIMIT; ++m) {
        double em = m;
        double tem = em + em;
        // The even step of the fraction; the second d below is the odd step.
        double d = em * (b - em) * x / ((qam + tem) * (a + tem));
        double ap = az + d * am;
        double bp = bz + d * bm;
        d = -(a + em) * (qab + em) * x / ((qap + tem) * (a + tem));
        double app = ap + d * az;
        double bpp = bp + d * bz;
        double az_old = az;
        am = ap / bpp;
        // Dividing by bpp sets the latest denominator to 1, which keeps the recurrence from
        // overflowing.
        bm = bp / bpp;
        az = app / bpp;
        bz = 1.0;
        if (std::fabs(az - az_old) < CONVERGENCE_EPS * std::fabs(az))
            return az;
    }
    // Reaching the limit returns the last estimate without a record, unlike the gamma routines.
    return az;
}

double normal_cdf(double x)
{
    // The constants and t are single precision; the arithmetic is double.
    double t = static_cast<float>(1.0 / (1.0 + double{NORMAL_P} * std::fabs(x)));
    // For a large |x| the power underflows, is reported and becomes 0, so the result is exactly 1
    // or 0.
    double z = double{NORMAL_DENSITY_FACTOR} * math_pow(NORMAL_DENSITY_BASE, x * x / 2.0);
    double q = z * t * (double{NORMAL_A1} + t * (double{NORMAL_A2} + t * double{NORMAL_A3}));
    // q is the tail beyond |x|; by symmetry it is already the answer for negative x.
    return x >= 0.0 ? 1.0 - q : q;
}
