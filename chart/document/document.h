// The chart document: the one program-wide record of everything the chart
// program knows: the data table, titles, layout, kind, ranges and switches.
#pragma once

#include <cstdint>

constexpr float MISSING_VALUE = 1e10f;
constexpr int MAX_COLUMNS = 100;
constexpr int MAX_ROW_TITLES = 100;
constexpr int MAX_ROWS = 2000;
constexpr int TITLE_CHARS = 80;

enum DataLayout : int16_t {
    LAYOUT_NOT_SET = -1,
    LAYOUT_GRC = 0,
    LAYOUT_GCR = 1,
    LAYOUT_GR = 2,
    LAYOUT_GC = 3,
    LAYOUT_XY = 4,
};
enum ChartKind : int16_t {
    KIND_NOT_SET = -1,
    KIND_BAR = 0,
    KIND_SCATTER = 1,
    KIND_LINE = 2,
};

extern const char* const layout_names[5];  // "GRC", "GCR", "GR", "GC", "XY"
extern const char kind_letters[];          // "VSL"

inline bool is_missing(float v) { return static_cast<double>(v) == static_cast<double>(MISSING_VALUE); }

struct DataTable {
    int16_t ncols;
    char* column_titles[MAX_COLUMNS];   // heap strings or null
    int16_t nrows;
    float* rows[MAX_ROWS];              // heap arrays of ncols floats
    char* row_titles[MAX_ROW_TITLES];   // heap strings or null
};

struct FloatTitle {                     // 92 bytes
    float x;
    float y;
    int16_t rotation;                   // degrees
    char text[82];
};

struct XyPair {                         // 8 bytes
    int16_t xcol;                       // from 0
    int16_t ycol;                       // from 0
    float z;                            // -1.0 when the pair has none
};

struct ChartDocument {
    DataTable table;

    int16_t layout;                     // DataLayout
    int16_t chart_kind;                 // ChartKind

    int16_t threed, xaxis, yaxis, xticks, yticks, xscale, yscale, xtitles,
        mainxtitle, ytitle, maintitle, floattitles, key, yonx, xony, mean;

    int16_t keypos;
    int16_t shade;
    float minx, maxx, miny, maxy, xinc, yinc;

    char title[2][TITLE_CHARS + 1];
    char titlec[TITLE_CHARS + 1];
    char titlev[TITLE_CHARS + 2];
    char titleg[TITLE_CHARS + 1];

    int16_t nfloat_titles;
    FloatTitle* float_titles;
    int16_t npairs;
    XyPair* xy_pairs;

    // How the data file held its text, so that a save writes it the same way:
    // UTF-8 (also for a new document) or, for a file that was not valid
    // UTF-8, code page 437 bytes; and whether it began with a UTF-8
    // byte-order mark.
    bool utf8_text;
    bool byte_order_mark;
};

extern ChartDocument doc;

// Puts doc back to the program-start values (counts 0, texts empty, layout and
// kind not set), releasing what it owns. Used at start-up and by tests.
void reset_document();

// Toggle rule for every switch: 1 for 0, 0 for anything else.
inline int16_t toggled(int16_t v) { return v == 0 ? 1 : 0; }
