// Line graphs: neighbouring stored points joined, dashed by the shade of the
// first; in 3d every point pushed back by its depth with a drop line.
#include <vector>

#include "chart/document/document.h"
#include "chart/render/axes.h"
#include "chart/render/series_drawing.h"
#include "chart/render/shades.h"

namespace {
// The screen points of one series, kept from one series to the next.
std::vector<GJoinPoint> joined;

// The flat graph: each point put on the screen once and the lines drawn in
// runs of points that fall on the screen, the same lines draw_data_line
// draws one at a time.
void draw_flat_lines(const PlotSeries& s)
{
    joined.resize(static_cast<size_t>(s.npoints > 0 ? s.npoints : 0));
    int n = 0;
    for (int i = 0; i < s.npoints; ++i) {
        const PlotPoint& a = s.points[i];
        GJoinPoint& p = joined[static_cast<size_t>(n)];
        if (data_to_pixel(a.x, a.y, p.x, p.y)) {
            p.line_type = static_cast<int16_t>(shade_line_type(effective_shade(a.shade)));
            ++n;
            continue;
        }
        draw_shaded_joined_lines(joined.data(), n);
        n = 0;
    }
    draw_shaded_joined_lines(joined.data(), n);
}

// In 3d: each point pushed back by its depth, with its drop line.
void draw_deep_lines(const PlotSeries& s)
{
    for (int i = 0; i + 1 < s.npoints; ++i) {
        const DepthPoint da = depth_shifted(s.points[i]);
        const DepthPoint db = depth_shifted(s.points[i + 1]);
        draw_drop_line(da);
        draw_data_line(da.x, da.y, db.x, db.y, effective_shade(s.points[i].shade));
    }
    if (s.npoints > 0) draw_drop_line(depth_shifted(s.points[s.npoints - 1]));
}
}  // namespace

void draw_line_series(const PlotSeries& s)
{
    if (doc.threed)
        draw_deep_lines(s);
    else
        draw_flat_lines(s);
    draw_series_lines(s);
    draw_series_label(s, (static_cast<double>(doc.maxy) - doc.miny) * 0.083333333333333329);
}
