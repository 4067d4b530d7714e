// Series construction: the table turned into drawable series by layout.
#pragma once

#include <cstdint>

struct PlotPoint {
    float x, y;
    float z;          // bar width, or depth in 3d scatter and line charts
    int16_t shade;    // used when the document's shade is 0
};

struct SeriesLine {
    float x1, y1, x2, y2;   // data units
    int16_t style;          // shade number, used when the document's shade is 0
};

// A reference to a text of the document: the address of a title entry (which
// may hold none) or of a pointer to one of the document's text fields. The
// text is looked up at drawing time, so edits show without a rebuild.
using TextRef = const char* const*;

struct PlotSeries {
    int16_t npoints;
    PlotPoint* points;      // room for every cell of the series
    TextRef label;          // never null; may refer to an entry holding none
    float label_x;
    SeriesLine yonx_line, xony_line, mean_line;
};

struct SeriesNode {
    PlotSeries series;
    SeriesNode* next;
};

// Drawing order is list order; owned here, replaced whole by build_series.
extern SeriesNode* series_list;
// The main axis titles (never null).
extern TextRef x_axis_title;
extern TextRef y_axis_title;
// An entry that holds no text.
extern TextRef no_text;

// The text a reference refers to, or null.
inline const char* referenced_text(TextRef r) { return r ? *r : nullptr; }

struct Regression {
    float mean_y, b_yx, mean_x, b_xy;
};
// Means and slopes of the stored points. No points: every value is NaN (the
// series then has no lines). A zero denominator gives a slope of 0.
Regression compute_regression(int n, const PlotPoint* points);

// Frees every series and empties the list.
void free_series_list();

// Throws the old series away and builds them anew from doc, then the scales
// and the key.
void build_series();
