// The chart document: the one program-wide record of everything the chart
// program knows: the data table, titles, layout, kind, ranges and switches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "chart/document/text_encoding.h"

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
    int16_t ncols = 0;
    char* column_titles[MAX_COLUMNS] = {};   // heap strings or null
    int16_t nrows = 0;
    float* rows[MAX_ROWS] = {};              // heap arrays of ncols floats
    char* row_titles[MAX_ROW_TITLES] = {};   // heap strings or null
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

// The members' initial values are the program-start values.
struct ChartDocument {
    DataTable table;

    int16_t layout = LAYOUT_NOT_SET;    // DataLayout
    int16_t chart_kind = KIND_NOT_SET;  // ChartKind

    int16_t threed = 0, xaxis = 1, yaxis = 1, xticks = 1, yticks = 1, xscale = 0, yscale = 0,
        xtitles = 1, mainxtitle = 1, ytitle = 1, maintitle = 1, floattitles = 1, key = 1,
        yonx = 0, xony = 0, mean = 0;

    int16_t keypos = 2;
    int16_t shade = 0;
    float minx = 0, maxx = 0, miny = 0, maxy = 0, xinc = 0, yinc = 0;

    char title[2][TITLE_CHARS + 1] = {};
    char titlec[TITLE_CHARS + 1] = {};
    char titlev[TITLE_CHARS + 2] = {};
    char titleg[TITLE_CHARS + 1] = {};

    int16_t nfloat_titles = 0;
    FloatTitle* float_titles = nullptr;
    int16_t npairs = 0;
    XyPair* xy_pairs = nullptr;

    // How the data file held its text, so that a save writes it the same way:
    // UTF-8 (also for a new document) or, for a file that was not valid
    // UTF-8, code page 437 bytes; and whether it began with a UTF-8
    // byte-order mark.
    bool utf8_text = true;
    bool byte_order_mark = false;
    // For a UTF-8 file: the file's own form of the titles that hold
    // characters code page 437 lacks (drawn as the small square), given back
    // on saving while the title is as it was read.
    std::vector<KeptText> kept_texts;
};

extern ChartDocument doc;

// Puts doc back to the program-start values (counts 0, texts empty, layout and
// kind not set), releasing what it owns. Used by tests.
void reset_document();

// The document's operations. Running out of memory in any of them ends the
// program with its out-of-memory message.

// Appends one XY pair. False, with nothing added, when the list is full
// (INT16_MAX pairs).
bool add_xy_pair(const XyPair& pair);
// Appends one floating title. False, with nothing added, when the list is
// full (INT16_MAX titles).
bool add_float_title(const FloatTitle& title);
// Makes room for exactly count floating titles (none: the list released);
// nfloat_titles is the caller's to set.
void resize_float_titles(int count);
// Stores at most TITLE_CHARS characters of text in the heap string slot, in
// storage of the text's own length (slot's old storage reused).
void set_owned_title(char*& slot, const char* text);

// Toggle rule for every switch: 1 for 0, 0 for anything else.
inline int16_t toggled(int16_t v) { return v == 0 ? 1 : 0; }
