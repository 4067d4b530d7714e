// Bar charts: every bar stands on the value 0, as wide as its point's z.
#include <algorithm>
#include <cmath>

#include "chart/document/document.h"
#include "chart/render/series_drawing.h"

void draw_bar_series(const PlotSeries& s)
{
    for (int i = 0; i < s.npoints; ++i) {
        const PlotPoint& p = s.points[i];
        const double w = std::fabs(static_cast<double>(p.z)) / 2;
        fill_data_box(static_cast<float>(p.x - w), std::min(p.y, 0.0f), static_cast<float>(p.x + w),
                      std::max(p.y, 0.0f), effective_shade(p.shade));
    }
    draw_series_lines(s);
    draw_series_label(s, (static_cast<double>(doc.maxy) - doc.miny) * 0.083333333333333329);
}
