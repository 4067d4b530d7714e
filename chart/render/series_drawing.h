// Drawing one series as bars, scatter marks or a line graph, with its
// regression and mean lines and its label; 3d depth for marks and lines.
#pragma once

#include "chart/render/series.h"

void draw_bar_series(const PlotSeries& s);
void draw_scatter_series(const PlotSeries& s);
void draw_line_series(const PlotSeries& s);

// A marker at a data point.
void draw_data_marker(float x, float y, int type);
// A shaded box between two data points (fill_shaded_box).
void fill_data_box(float x1, float y1, float x2, float y2, int shade);

// The document's shade when it is set, else the point's or line's own.
int effective_shade(int own);
// A point pushed back by its depth in 3d: the shifted point and the foot of
// its drop line (the value 0 shifted by the same depth), in data units.
struct DepthPoint {
    float x, y, foot_y;
};
DepthPoint depth_shifted(const PlotPoint& p);
// The vertical line from the foot to the shifted point.
void draw_drop_line(const DepthPoint& d);
// The regression and mean lines that are switched on, never shifted in 3d.
void draw_series_lines(const PlotSeries& s);
// The label under the x axis, drop data units below miny.
void draw_series_label(const PlotSeries& s, double drop);
