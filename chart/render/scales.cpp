// Scale computation: ranges widened to whole increments, and the factors
// that turn data units into pixels.
#include "chart/render/scales.h"

#include <cmath>

#include "chart/document/document.h"
#include "chart/screen/geometry.h"

float minz, maxz, zinc;
float x_factor, y_factor, z_factor;

namespace {
// Where widen stores its results: fields of doc for x and y, the globals above for z.
struct AxisFields {
    float* lo;
    float* hi;
    float* inc;
};

// Needs hi > lo, as the logarithm has no finite value otherwise. For 0 to 37, 6 * 37 = 222 gives
// 10^(2 - 1) = 10 and the range 0 to 40; for 0 to 16, 96 gives 1 and the range stays.
void widen(double lo, double hi, const AxisFields& axis)
{
    const double range = hi - lo;
    *axis.inc = static_cast<float>(std::pow(10.0, std::floor(std::log10(6 * range)) - 1));
    // Read back from the float, so that the ends are multiples of the increment as stored.
    const double inc = *axis.inc;
    *axis.lo = static_cast<float>(std::floor(lo / inc) * inc);
    *axis.hi = static_cast<float>(std::ceil(hi / inc) * inc);
}

float factor(int span, float lo, float hi)
{
    const double range = static_cast<double>(hi) - lo;
    if (range == 0) return 0.0f;
    return static_cast<float>(span / range);
}
}  // namespace

void compute_scales(double x_lo, double y_lo, double x_hi, double y_hi, double z_lo, double z_hi)
{
    // Equal ends are moved apart to meet widen's need for a positive range.
    if (x_lo == x_hi) x_hi += 1;
    if (y_lo == y_hi) y_hi += 1;
    if (z_lo == z_hi) z_hi += 1;
    widen(x_lo, x_hi, {&doc.minx, &doc.maxx, &doc.xinc});
    widen(y_lo, y_hi, {&doc.miny, &doc.maxy, &doc.yinc});
    widen(z_lo, z_hi, {&minz, &maxz, &zinc});
    compute_factors();
}

void compute_factors()
{
    // Both edges belong to the box: 54 to 586 is 533 pixels.
    const int width = plot_box.x2 - plot_box.x1 + 1;
    const int height = plot_box.y2 - plot_box.y1 + 1;
    x_factor = factor(width, doc.minx, doc.maxx);
    y_factor = factor(height, doc.miny, doc.maxy);
    z_factor = factor(width, minz, maxz);
}
