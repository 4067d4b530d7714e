// The axis lines, tick marks and scale labels, and the mapping from data
// units to screen pixels shared with the series drawing.
#include "chart/render/axes.h"

#include <cmath>
#include <cstdio>

#include "chart/document/document.h"
#include "chart/render/scales.h"
#include "chart/render/shades.h"
#include "chart/render/titles.h"
#include "chart/screen/geometry.h"

// Maps data units to screen pixels and draws the axes, ticks and labels through that mapping.
// draw_axes computes each axis's tick positions once, and both the marks and the labels use them;
// lines and texts then pass through data_to_screen and to_screen_pixel. The mapping reads the
// range in doc, the two factors and plot_box, so these must agree before anything is drawn: after
// a change of range the factors have to be computed again.
void data_to_screen(float& x, float& y)
{
    x = static_cast<float>((static_cast<double>(x) - doc.minx) * x_factor + plot_box.x1);
    y = static_cast<float>((static_cast<double>(y) - doc.miny) * y_factor + plot_box.y1);
}

int to_screen_pixel(float v)
{
    // Written as a negation so that NaN, for which every comparison is false, is caught here too;
    // converting NaN or an out-of-range float to int is undefined.
    if (!(v > -32768.0f)) return -32768;
    if (v > 32767.0f) return 32767;
    return static_cast<int>(v);
}

void draw_data_line(float x1, float y1, float x2, float y2, int style)
{
    data_to_screen(x1, y1);
    data_to_screen(x2, y2);
    // Tested after the mapping, so an overflow to infinity in the mapping also drops the line
    // instead of sending it to the edge of the 16-bit range.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    GBox line{static_cast<int16_t>(to_screen_pixel(x1)), static_cast<int16_t>(to_screen_pixel(y1)),
              static_cast<int16_t>(to_screen_pixel(x2)), static_cast<int16_t>(to_screen_pixel(y2))};
    draw_shaded_line(line, style);
}

bool data_to_pixel(float x, float y, int16_t& px, int16_t& py)
{
    data_to_screen(x, y);
    // A finite point far off the screen still gives true, with its pixel clamped to the 16-bit
    // range.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    px = static_cast<int16_t>(to_screen_pixel(x));
    py = static_cast<int16_t>(to_screen_pixel(y));
    return true;
}

void draw_data_text(float x, float y, int rotation, const char* text)
{
    data_to_screen(x, y);
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    draw_rotated_text(to_screen_pixel(x), to_screen_pixel(y), rotation, text);
}

int label_decimals(double d)
{
    if (!(d > 0)) return 0;                     // from a data file
    // A first guess from the power of ten: 0.01 gives 2, while 0.25 gives 0 and is left to the
    // loop.
    double estimate = -std::trunc(std::log10(d));
    if (!(estimate > 0)) estimate = 0;
    if (estimate > 60) estimate = 60;           // no float increment needs more
    int n = static_cast<int>(estimate);
    // Adds decimals until the scaled increment is within 0.01 of a whole number, on either side
    // because a float such as 0.01f is slightly off. For 0.25 the values 0.25, 2.5 and 25 are
    // tried, giving 2. An estimate of 5 or more skips the loop.
    while (n < 5) {
        const double a = std::pow(10.0, n) * d;
        if (a - std::floor(a) < 0.01) break;
        if (a - std::ceil(a) > -0.01) break;
        ++n;
    }
    return n;
}

float axis_crossing(float lo, float hi)
{
    return lo > 0 || hi < 0 ? lo : 0.0f;
}

int tick_positions(float lo, float hi, float inc, float* out)
{
    if (!(inc > 0) || !std::isfinite(inc) || !std::isfinite(lo) || !std::isfinite(hi)) return 0;
    int count = 0;
    // The first multiple of inc not below lo: 0.5 with step 1 gives 1, and -40 with step 10 gives
    // -40 itself.
    float t = static_cast<float>(std::ceil(static_cast<double>(lo) / inc) * inc);
    while (static_cast<double>(t) <= hi && count < MAX_TICKS) {
        out[count++] = t;
        const float next = static_cast<float>(static_cast<double>(t) + inc);
        // At 1e9 a step of 1 is lost in float rounding, so next equals t and the loop would only
        // store the same tick again.
        if (!(next > t)) break;                 // the step no longer advances
        t = next;
    }
    return count;
}

namespace {
// Scale labels along one axis: the format for n decimals, then each label.
void draw_labels(const float* ticks, int count, float inc, bool along_x)
{
    char format[12];
    // Wide enough for any float with its decimals; longer texts are cut.
    char label[64];
    // Builds the format in two steps: 2 decimals give "%.2f".
    std::snprintf(format, sizeof format, "%%.%df", label_decimals(inc));
    const double xr = static_cast<double>(doc.maxx) - doc.minx;
    const double yr = static_cast<double>(doc.maxy) - doc.miny;
    for (int i = 0; i < count; ++i) {
        std::snprintf(label, sizeof label, format, static_cast<double>(ticks[i]));
        // The offsets are fractions of the range, so their distance on the screen doesn't depend
        // on the data: on a plot 533 pixels wide, xr / 80 is about 6.7 pixels.
        if (along_x)
            draw_data_text(static_cast<float>(ticks[i] - xr / 80),
                           static_cast<float>(doc.miny - yr * 0.083333333333333329), 0, label);
        else
            draw_data_text(static_cast<float>(doc.minx - 0.03 * xr), static_cast<float>(ticks[i] - yr / 25),
                           90, label);
    }
}
}  // namespace

void draw_axes()
{
    const float y0 = axis_crossing(doc.miny, doc.maxy);
    const float x0 = axis_crossing(doc.minx, doc.maxx);
    const double xr = static_cast<double>(doc.maxx) - doc.minx;
    const double yr = static_cast<double>(doc.maxy) - doc.miny;
    // Static to keep two arrays of 4096 floats off the stack; each call overwrites them.
    static float xt[MAX_TICKS], yt[MAX_TICKS];
    const int nx = tick_positions(doc.minx, doc.maxx, doc.xinc, xt);
    const int ny = tick_positions(doc.miny, doc.maxy, doc.yinc, yt);

    if (doc.xaxis) draw_data_line(doc.minx, y0, doc.maxx, y0, 0);
    if (doc.yaxis) draw_data_line(x0, doc.miny, x0, doc.maxy, 0);
    if (doc.xticks)
        for (int i = 0; i < nx; ++i) draw_data_line(xt[i], static_cast<float>(y0 - yr / 50), xt[i], y0, 0);
    if (doc.yticks)
        for (int i = 0; i < ny; ++i) draw_data_line(static_cast<float>(x0 - xr / 150), yt[i], x0, yt[i], 0);
    // Labels are placed from minx and miny, not from the crossing point, so they stay at the
    // plot's edge when an axis runs through its middle.
    if (doc.xscale) draw_labels(xt, nx, doc.xinc, true);
    if (doc.yscale) draw_labels(yt, ny, doc.yinc, false);
}
