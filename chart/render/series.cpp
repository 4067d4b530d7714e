// Series construction: turns the data table into series_list by layout, with
// each series' regression and mean lines, then the scales and the key.
#include "chart/render/series.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "chart/document/document.h"
#include "chart/document/memory.h"
#include "chart/render/key.h"
#include "chart/render/scales.h"

SeriesNode* series_list = nullptr;

namespace {
const char* const no_text_entry = nullptr;
const char* const titlec_entry = doc.titlec;
const char* const titlev_entry = doc.titlev;
const char* const titleg_entry = doc.titleg;

SeriesNode* series_tail = nullptr;

constexpr float TRACK_START = 1e10f;

struct Trackers {
    float lo = TRACK_START;
    float hi = -TRACK_START;
    void follow(float v)
    {
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    }
};

// Widened to contain 0: the low end is never above it, the high end never below.
double low_with_zero(float lo) { return lo < 0 ? lo : 0.0; }
double high_with_zero(float hi) { return hi > 0 ? hi : 0.0; }

PlotSeries& new_series(int room)
{
    auto* node = static_cast<SeriesNode*>(allocate(sizeof(SeriesNode)));
    node->next = nullptr;
    PlotSeries& s = node->series;
    s = PlotSeries{};
    s.label = no_text;
    if (room > 0) {
        s.points = static_cast<PlotPoint*>(allocate(sizeof(PlotPoint) * static_cast<size_t>(room)));
    }
    if (series_tail) series_tail->next = node;
    else series_list = node;
    series_tail = node;
    return s;
}

void add_point(PlotSeries& s, float x, float y, float z, int shade)
{
    s.points[s.npoints++] = PlotPoint{x, y, z, static_cast<int16_t>(shade)};
}

SeriesLine line_at(float x1, float x2, double y1, double y2, int style)
{
    return SeriesLine{x1, static_cast<float>(y1), x2, static_cast<float>(y2), static_cast<int16_t>(style)};
}

// The three lines of a series between x1 and x2: regression lines (or, when
// only_mean, all three at the mean) and the mean line.
void fill_lines(PlotSeries& s, double x1d, double x2d, int style, bool only_mean)
{
    const float x1 = static_cast<float>(x1d);
    const float x2 = static_cast<float>(x2d);
    const Regression r = compute_regression(s.npoints, s.points);
    const double my = r.mean_y, mx = r.mean_x;
    s.mean_line = line_at(x1, x2, my, my, style);
    if (only_mean) {
        s.yonx_line = s.mean_line;
        s.xony_line = s.mean_line;
        return;
    }
    s.yonx_line = line_at(x1, x2, (x1 - mx) * r.b_yx + my, (x2 - mx) * r.b_yx + my, style);
    if (r.b_xy == 0.0f)   // y does not vary: the line of x on y lies on the mean
        s.xony_line = s.mean_line;
    else
        s.xony_line = line_at(x1, x2, (x1 - mx) / r.b_xy + my, (x2 - mx) / r.b_xy + my, style);
}

TextRef row_title_ref(int g)
{
    return g < MAX_ROW_TITLES ? &doc.table.row_titles[g] : no_text;
}

TextRef column_title_ref(int c)
{
    return c >= 0 && c < doc.table.ncols && c < MAX_COLUMNS ? &doc.table.column_titles[c] : no_text;
}

// The cell of a row, or MISSING_VALUE for a column outside the table.
float cell(int row, int col)
{
    if (col < 0 || col >= doc.table.ncols || !doc.table.rows[row]) return MISSING_VALUE;
    return doc.table.rows[row][col];
}

// GRC and GCR: one group of neighbouring x slots per series, cells told apart
// by shade. by_row: series are rows (GRC), else columns (GCR).
void build_grouped(bool by_row)
{
    const int nseries = by_row ? doc.table.nrows : doc.table.ncols;
    const int m = by_row ? doc.table.ncols : doc.table.nrows;
    Trackers y;
    for (int g = 0; g < nseries; ++g) {
        PlotSeries& s = new_series(m);
        const double base = static_cast<double>(m + 1) * g;
        for (int j = 0; j < m; ++j) {
            const float v = by_row ? cell(g, j) : cell(j, g);
            if (is_missing(v)) continue;
            add_point(s, static_cast<float>(base + 1 + j), v, 1.0f, j + 3);
            y.follow(v);
        }
        s.label = by_row ? row_title_ref(g) : column_title_ref(g);
        s.label_x = static_cast<float>(base + 1);
        fill_lines(s, base + 0.3, static_cast<double>(m + 1) * (g + 1) - 0.3, g + 3, false);
    }
    compute_scales(0, low_with_zero(y.lo), static_cast<double>(m + 1) * nseries, high_with_zero(y.hi), 0, 2);
    x_axis_title = by_row ? &titlec_entry : &titleg_entry;
    y_axis_title = &titlev_entry;
}

// GR and GC: every value of a series in one column of the chart at an odd x.
void build_stacked(bool by_row)
{
    const int nseries = by_row ? doc.table.nrows : doc.table.ncols;
    const int m = by_row ? doc.table.ncols : doc.table.nrows;
    Trackers y;
    for (int g = 0; g < nseries; ++g) {
        PlotSeries& s = new_series(m);
        const double x = 2.0 * g + 1;
        for (int j = 0; j < m; ++j) {
            const float v = by_row ? cell(g, j) : cell(j, g);
            if (is_missing(v)) continue;
            add_point(s, static_cast<float>(x), v, 1.0f, 3);
            y.follow(v);
        }
        s.label = by_row ? row_title_ref(g) : column_title_ref(g);
        s.label_x = static_cast<float>(x);
        fill_lines(s, 2.0 * g + 0.3, 2.0 * g + 1.7, 3, true);
    }
    compute_scales(0, low_with_zero(y.lo), 2.0 * nseries, high_with_zero(y.hi), 0, 2);
    x_axis_title = by_row ? &titlec_entry : &titleg_entry;
    y_axis_title = &titlev_entry;
}

// XY: one series per pair. A pair naming a column outside the table reads
// that column as missing, so an x or y column outside it gives no points and
// a z column outside it gives the depth 1.0.
void build_xy()
{
    Trackers x, y, z;
    for (int i = 0; i < doc.npairs; ++i) {
        const XyPair pair = doc.xy_pairs[i];
        PlotSeries& s = new_series(doc.table.nrows);
        if (pair.z < 0) {
            if (z.lo > 0) z.lo = 0;
            const float reach = static_cast<float>(-2.0 * pair.z);
            if (z.hi < reach) z.hi = reach;
        }
        const double znum = std::trunc(static_cast<double>(pair.z));
        const int zcol = znum >= 1 && znum <= MAX_COLUMNS ? static_cast<int>(znum) - 1 : -1;
        for (int r = 0; r < doc.table.nrows; ++r) {
            const float px = cell(r, pair.xcol);
            if (is_missing(px)) continue;
            const float py = cell(r, pair.ycol);
            if (is_missing(py)) continue;
            float pz = 1.0f;
            if (pair.z < 0) {
                pz = -pair.z;
            } else if (pair.z > 0) {
                const float c = cell(r, zcol);
                pz = is_missing(c) ? 1.0f : c;
            }
            add_point(s, px, py, pz, i + 3);
            y.follow(py);
            if (!(pair.z < 0)) z.follow(pz);
            x.follow(px);
        }
        fill_lines(s, x.lo, x.hi, i + 3, false);
        if (i == 0) {
            x_axis_title = column_title_ref(pair.xcol);
            y_axis_title = column_title_ref(pair.ycol);
        } else if (i == 1) {
            x_axis_title = &titleg_entry;
            y_axis_title = &titlev_entry;
        }
    }
    compute_scales(low_with_zero(x.lo), low_with_zero(y.lo), high_with_zero(x.hi), high_with_zero(y.hi),
                   low_with_zero(z.lo), high_with_zero(z.hi));
}
}  // namespace

TextRef no_text = &no_text_entry;
TextRef x_axis_title = &no_text_entry;
TextRef y_axis_title = &no_text_entry;

Regression compute_regression(int n, const PlotPoint* points)
{
    if (n <= 0) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return Regression{nan, nan, nan, nan};
    }
    float sx = 0, sy = 0, sxx = 0, syy = 0;
    for (int i = 0; i < n; ++i) {
        const double px = points[i].x, py = points[i].y;
        sx = static_cast<float>(sx + px);
        sy = static_cast<float>(sy + py);
        sxx = static_cast<float>(sxx + px * px);
        syy = static_cast<float>(syy + py * py);
    }
    const double mean_x = static_cast<double>(sx) / n;
    const double mean_y = static_cast<double>(sy) / n;
    float sd = 0;
    for (int i = 0; i < n; ++i)
        sd = static_cast<float>(sd + (points[i].x - mean_x) * (points[i].y - mean_y));
    const double dx = sxx - static_cast<double>(sx) * sx / n;
    const double dy = syy - static_cast<double>(sy) * sy / n;
    const double b_yx = dx == 0 ? 0.0 : sd / dx;
    const double b_xy = dy == 0 ? 0.0 : sd / dy;
    return Regression{static_cast<float>(mean_y), static_cast<float>(b_yx),
                      static_cast<float>(mean_x), static_cast<float>(b_xy)};
}

void free_series_list()
{
    while (series_list) {
        SeriesNode* next = series_list->next;
        std::free(series_list->series.points);
        std::free(series_list);
        series_list = next;
    }
    series_tail = nullptr;
}

void build_series()
{
    free_series_list();
    switch (doc.layout) {
    case LAYOUT_GCR: build_grouped(false); break;
    case LAYOUT_GR: build_stacked(true); break;
    case LAYOUT_GC: build_stacked(false); break;
    case LAYOUT_XY: build_xy(); break;
    default: build_grouped(true); break;
    }
    build_key();
}
