// The whole-chart redraw.
#pragma once

#include "chart/render/series.h"

using SeriesDrawer = void (*)(const PlotSeries&);
// Indexed by chart_kind: bars, scatter marks, line graph.
extern const SeriesDrawer series_drawers[3];

// Clears the screen and draws axes, every series, titles and key. Windows
// over the chart other than the key are the caller's to close and reopen.
void redraw_chart();
