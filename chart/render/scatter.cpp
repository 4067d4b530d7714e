// Scatter charts: one marker a point, shaped by its shade; in 3d pushed back
// by its depth and standing on a drop line.
#include "chart/document/document.h"
#include "chart/render/axes.h"
#include "chart/render/series_drawing.h"

void draw_scatter_series(const PlotSeries& s)
{
    for (int i = 0; i < s.npoints; ++i) {
        const PlotPoint& p = s.points[i];
        if (doc.threed) {
            const DepthPoint d = depth_shifted(p);
            draw_drop_line(d);
            draw_data_marker(d.x, d.y, effective_shade(p.shade));
        } else {
            draw_data_marker(p.x, p.y, effective_shade(p.shade));
        }
    }
    draw_series_lines(s);
    draw_series_label(s, 0.1 * (static_cast<double>(doc.maxy) - doc.miny));
}
