// Placeholders for the renderer until it is built; removed with it.
#include "chart/render/key.h"
#include "chart/render/redraw.h"
#include "chart/render/scales.h"
#include "chart/render/series.h"

ScreenWindow key_window;

void build_series() {}
void compute_scales(double, double, double, double, double, double) {}
void compute_factors() {}
void build_key() {}
void draw_key() {}
void redraw_chart() {}
