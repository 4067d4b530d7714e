// The calculator's statistical routines: log gamma, the incomplete gamma and
// beta functions and the normal distribution, with their constants.
#pragma once

#include <cstdint>

constexpr std::int16_t ITERATION_LIMIT = 100;
constexpr double CONVERGENCE_EPS = 3.0e-7;
constexpr double LANCZOS_COEFFICIENTS[6] = {76.18009173,  -86.50532033,    24.01409822,
                                            -1.231739516, 0.120858003e-2, -0.536382e-5};
constexpr double SQRT_TWO_PI = 2.50662827465;

// normal_cdf's single-precision constants (0.367879 stands for e^-1).
constexpr float NORMAL_P = 0.33267f;
constexpr float NORMAL_A1 = 0.4361836f;
constexpr float NORMAL_A2 = -0.1201676f;
constexpr float NORMAL_A3 = 0.9372980f;
constexpr float NORMAL_DENSITY_FACTOR = 0.3989423f;
constexpr float NORMAL_DENSITY_BASE = 0.367879f;

// ln Γ(x) for x > 0 (Lanczos, six terms).
double log_gamma(double x);

// Q(a, x) = 1 − P(a, x), the complemented regularised incomplete gamma.
double gamma_q(double a, double x);
// P(a, x) by its series; Q(a, x) by its continued fraction. When the
// iteration limit passes without convergence they report a partial loss of
// precision (for "gamma_series" or "gamma_fraction") and give the last
// approximation.
double gamma_series(double a, double x);
double gamma_fraction(double a, double x);

// I_x(a, b), the regularised incomplete beta function, and its continued
// fraction (the last approximation when the limit passes).
double beta_i(double a, double b, double x);
double beta_fraction(double a, double b, double x);

// The lower-tail standard normal probability (absolute error below 1e-5).
double normal_cdf(double x);
