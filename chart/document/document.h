// The chart document: the one program-wide record of everything the chart
// program knows: the data table, titles, layout, kind, ranges and switches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

// The document's operations, used by the readers, the menus and the title
// editor alike. Running out of memory in any of them ends the program with
// its out-of-memory message.

// The longest list of floating titles or of XY pairs (their counts are 16-bit).
constexpr int MAX_LIST_ENTRIES = INT16_MAX;
// The reader's messages for full lists.
constexpr const char* TOO_MANY_FLOAT_TITLES = "More than 32767 floating titles (TITLEF)";
constexpr const char* TOO_MANY_XY_PAIRS = "More than 32767 XY pairs (DATATYPE:XY)";

// Clears what a reading fills: the texts and their kept originals, the
// floating titles, the table's counts, the layout and kind (not set).
// Switches and settings stay.
void clear_for_reading();

// A text a reader stored (drawn, code page 437) at place ("TITLE 0",
// "COLUMN 3", "ROW 5", ...; see KeptText) from original, the UTF-8 the
// file held: original is kept for the save when the drawn form would not
// give it back (a character code page 437 lacks).
void keep_original_text(std::string place, std::string_view drawn, std::string original);

// Appends a data column titled title (at most TITLE_CHARS characters kept;
// null: no title).
// False, with nothing added, when the table holds MAX_COLUMNS columns.
bool append_column(const char* title);
// Appends a row of ncols cells: the first count of values (count at most
// ncols), MISSING_VALUE in the rest; title (null: none) is kept for the
// first MAX_ROW_TITLES rows only. False, with nothing added, when the table
// holds MAX_ROWS rows or has no columns.
bool append_row(const float* values, int count, const char* title);

// Stores at most TITLE_CHARS characters of text in the heap string slot, in
// storage of the text's own length (slot's old storage reused).
void set_owned_title(char*& slot, const char* text);
// Releases the title in slot; the slot then holds none.
void clear_title(char*& slot);

// Appends one floating title. False, with nothing added, when the list is
// full (MAX_LIST_ENTRIES titles).
bool add_float_title(const FloatTitle& title);
// Removes floating title i; the later ones move down one place.
void remove_float_title(int i);

// Appends one XY pair. False, with nothing added, when the list is full
// (MAX_LIST_ENTRIES pairs).
bool add_xy_pair(const XyPair& pair);
// Drops every XY pair (the storage is kept for the new ones).
void clear_xy_pairs();
// The XY layout with no pairs draws the first two columns: adds the pair
// of columns 1 and 2 (no third value) when the layout is XY and there is
// none.
void give_default_xy_pair();
// The end of every reading: the default pair given, a layout still not set
// becomes GRC and a kind still not set the vertical bar chart.
void settle_layout_and_kind();

// X: rows and columns change places in the layout (in XY, each pair's x and
// y columns do, its third value kept). Touches nothing else.
void exchange_rows_and_columns();

// Toggle rule for every switch: 1 for 0, 0 for anything else.
inline int16_t toggled(int16_t v) { return v == 0 ? 1 : 0; }
