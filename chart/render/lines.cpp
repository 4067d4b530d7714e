// Line graphs: neighbouring stored points joined, dashed by the shade of the
// first; in 3d every point pushed back by its depth with a drop line.
#include "chart/document/document.h"
#include "chart/render/axes.h"
#include "chart/render/series_drawing.h"

void draw_line_series(const PlotSeries& s)
{
    for (int i = 0; i + 1 < s.npoints; ++i) {
        const PlotPoint& a = s.points[i];
        const PlotPoint& b = s.points[i + 1];
        const int shade = effective_shade(a.shade);
        if (doc.threed) {
            const DepthPoint da = depth_shifted(a);
            const DepthPoint db = depth_shifted(b);
            draw_drop_line(da);
            draw_data_line(da.x, da.y, db.x, db.y, shade);
        } else {
            draw_data_line(a.x, a.y, b.x, b.y, shade);
        }
    }
    if (doc.threed && s.npoints > 0) draw_drop_line(depth_shifted(s.points[s.npoints - 1]));
    draw_series_lines(s);
    draw_series_label(s, (static_cast<double>(doc.maxy) - doc.miny) * 0.083333333333333329);
}
