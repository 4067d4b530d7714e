// What the three series drawers share: data-unit wrappers for markers and
// boxes, the effective shade, the 3d depth offset, series lines and labels.
#include "chart/render/series_drawing.h"

#include "chart/document/document.h"
#include "chart/render/axes.h"
#include "chart/render/markers.h"
#include "chart/render/scales.h"
#include "chart/render/shades.h"

// The coordinates come in by value because data_to_screen overwrites its arguments; the caller's
// point stays in data units.
void draw_data_marker(float x, float y, int type)
{
    data_to_screen(x, y);
    draw_marker(to_screen_pixel(x), to_screen_pixel(y), type);
}

void fill_data_box(float x1, float y1, float x2, float y2, int shade)
{
    // Each corner is converted in place and only then rounded to whole pixels, so boxes sharing an
    // edge in data units share it on the screen.
    data_to_screen(x1, y1);
    data_to_screen(x2, y2);
    GBox box{static_cast<int16_t>(to_screen_pixel(x1)), static_cast<int16_t>(to_screen_pixel(y1)),
             static_cast<int16_t>(to_screen_pixel(x2)), static_cast<int16_t>(to_screen_pixel(y2))};
    fill_shaded_box(box, shade);
}

// Shade 0 in the document means unset, so the point or line keeps its own number.
int effective_shade(int own)
{
    return doc.shade != 0 ? doc.shade : own;
}

DepthPoint depth_shifted(const PlotPoint& p)
{
    const double depth = static_cast<double>(p.z) * z_factor;
    const double ox = x_factor != 0 ? 0.15 * depth / x_factor : 0.0;
    const double oy = y_factor != 0 ? 0.2 * depth / y_factor : 0.0;
    return DepthPoint{static_cast<float>(p.x + ox), static_cast<float>(p.y + oy), static_cast<float>(oy)};
}

void draw_drop_line(const DepthPoint& d)
{
    draw_data_line(d.x, d.foot_y, d.x, d.y, 0);
}

void draw_series_lines(const PlotSeries& s)
{
    // Lines switched off become null and are skipped; the mean line comes last, so it is drawn
    // over the others.
    const SeriesLine* lines[3] = {doc.yonx ? &s.yonx_line : nullptr, doc.xony ? &s.xony_line : nullptr,
                                  doc.mean ? &s.mean_line : nullptr};
    for (const SeriesLine* l : lines)
        if (l) draw_data_line(l->x1, l->y1, l->x2, l->y2, effective_shade(l->style));
}

void draw_series_label(const PlotSeries& s, double drop)
{
    if (!doc.xtitles) return;
    // The position follows miny, so a range set by hand moves the label too: miny 2 and drop 10
    // put it at -8.
    draw_data_text(s.label_x, static_cast<float>(doc.miny - drop), 0, referenced_text(s.label));
}
