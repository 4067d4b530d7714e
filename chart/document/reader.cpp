// The data file reader: each logical line is a keyword line, found in the
// keyword table, or a data line that becomes one row of the table.
#include "chart/document/reader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "chart/document/c_locale.h"
#include "chart/document/document.h"
#include "chart/document/line_reader.h"
#include "chart/document/number_scan.h"
#include "chart/document/text_encoding.h"
#include "chart/render/redraw.h"
#include "chart/render/scales.h"
#include "chart/render/series.h"
#include "chart/shell/keys.h"

void (*reader_error_hook)(const char* message) = nullptr;

namespace {

constexpr int KEYWORD_CHARS = 80;
constexpr const char* MALLOC_FAILED = "Out of memory (malloc failed)";
constexpr const char* REALLOC_FAILED = "Out of memory (realloc failed)";

[[noreturn]] void fail(const char* message)
{
    if (reader_error_hook != nullptr)
        reader_error_hook(message);
    graphics_fatal_error(message);
}

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

struct Reading {
    bool header = true;                  // no data line yet
    bool first_titleg_seen = false;
    GivenValues given{};
};

struct Keyword;
using KeywordHandler = void (*)(Reading&, const Keyword&, const char* value);

struct Keyword {
    const char* name;
    KeywordHandler handle;
    int16_t ChartDocument::*field;       // the switch or setting it sets
    float GivenValues::*given;           // the given value it sets
};

// Copies at most max characters of text into dest (room for max + 1).
void copy_text(char* dest, const char* text, size_t max)
{
    size_t n = strnlen(text, max);
    std::memcpy(dest, text, n);
    dest[n] = '\0';
}

void ignore(Reading&, const Keyword&, const char*) {}

void set_kind(Reading&, const Keyword&, const char* value)
{
    const char* letter = value[0] != '\0' ? std::strchr(kind_letters, value[0]) : nullptr;
    if (letter == nullptr)
        fail("Unknown PARMS switch");
    doc.chart_kind = static_cast<int16_t>(letter - kind_letters);
    if (doc.layout == LAYOUT_NOT_SET && doc.chart_kind != KIND_BAR)
        doc.layout = LAYOUT_XY;
}

void set_title(Reading& r, const Keyword&, const char* value)
{
    if (!r.header)
        fail("TITLE in the wrong place!");
    if (doc.title[0][0] != '\0' && doc.title[1][0] != '\0')
        fail("3 TITLEs");
    copy_text(doc.title[0][0] == '\0' ? doc.title[0] : doc.title[1], value, TITLE_CHARS);
}

void set_titlev(Reading& r, const Keyword&, const char* value)
{
    if (!r.header)
        fail("TITLEV in the wrong place!");
    if (doc.titlev[0] != '\0')
        fail("2 TITLEVs");
    copy_text(doc.titlev, value, sizeof doc.titlev - 1);
}

void set_titlec(Reading& r, const Keyword&, const char* value)
{
    if (!r.header)
        fail("TITLEC in the wrong place!");
    if (doc.titlec[0] != '\0')
        fail("2 TITLECs");
    copy_text(doc.titlec, value, TITLE_CHARS);
}

// The first TITLEG is the other X-axis title; every later one is a column.
void add_titleg(Reading& r, const Keyword&, const char* value)
{
    if (!r.header)
        fail("TITLEG in the wrong place!");
    if (!r.first_titleg_seen) {
        r.first_titleg_seen = true;
        copy_text(doc.titleg, value, TITLE_CHARS);
        return;
    }
    if (doc.table.ncols >= MAX_COLUMNS)
        fail(TOO_MANY_COLUMNS);
    char* title = static_cast<char*>(std::malloc(TITLE_CHARS + 1));
    if (title == nullptr)
        fail(MALLOC_FAILED);
    copy_text(title, value, TITLE_CHARS);
    doc.table.column_titles[doc.table.ncols++] = title;
}

// " %f , %f , %d , %80[^\n]": x, y, rotation, then the text from its first
// non-blank character.
void add_float_title(Reading&, const Keyword&, const char* value)
{
    FloatTitle t{};
    const char* p = scan_float(value, &t.x);
    if (p) p = scan_literal(p, ',');
    if (p) p = scan_float(p, &t.y);
    if (p) p = scan_literal(p, ',');
    if (p) p = scan_int16(p, &t.rotation);
    if (p) p = scan_literal(p, ',');
    if (p) p = skip_space(p);
    if (p == nullptr || *p == '\0')
        fail("Syntax error in TITLEF");
    copy_text(t.text, p, TITLE_CHARS);

    if (doc.nfloat_titles >= INT16_MAX)
        fail(REALLOC_FAILED);
    void* grown = std::realloc(doc.float_titles, (doc.nfloat_titles + 1u) * sizeof(FloatTitle));
    if (grown == nullptr)
        fail(REALLOC_FAILED);
    doc.float_titles = static_cast<FloatTitle*>(grown);
    doc.float_titles[doc.nfloat_titles++] = t;
}

void set_given(Reading& r, const Keyword& k, const char* value)
{
    float v;
    if (scan_float(value, &v))
        r.given.*k.given = v;
}

// ON in any letter case, as the first word of at most four characters.
void set_switch(Reading&, const Keyword& k, const char* value)
{
    const char* word = skip_space(value);
    size_t n = 0;
    while (n < 4 && word[n] != '\0' && skip_space(word + n) == word + n)
        ++n;
    bool on = n == 2 && (word[0] == 'O' || word[0] == 'o') && (word[1] == 'N' || word[1] == 'n');
    doc.*k.field = on ? 1 : 0;
}

void set_setting(Reading&, const Keyword& k, const char* value)
{
    int16_t v;
    if (scan_int16(value, &v))
        doc.*k.field = v;
}

void append_pair(int16_t xcol, int16_t ycol, float z)
{
    if (doc.npairs >= INT16_MAX)
        fail(REALLOC_FAILED);
    void* grown = std::realloc(doc.xy_pairs, (doc.npairs + 1u) * sizeof(XyPair));
    if (grown == nullptr)
        fail(REALLOC_FAILED);
    doc.xy_pairs = static_cast<XyPair*>(grown);
    doc.xy_pairs[doc.npairs++] = XyPair{xcol, ycol, z};
}

// A column number of the file (from 1) as stored (from 0).
int16_t column_index(int16_t number)
{
    return static_cast<int16_t>(number == INT16_MIN ? INT16_MIN : number - 1);
}

// XY with " %d , %d , %f" adds a pair; otherwise the first layout name the
// value begins with, in table order, sets the layout. Exact letter case.
void set_datatype(Reading&, const Keyword&, const char* value)
{
    if (std::strncmp(value, "XY", 2) == 0) {
        doc.layout = LAYOUT_XY;
        int16_t x, y;
        float z = -1.0f;
        const char* p = scan_int16(value + 2, &x);
        if (p) p = scan_literal(p, ',');
        if (p) p = scan_int16(p, &y);
        if (p == nullptr)
            return;                      // no two column numbers: no pair
        const char* q = scan_literal(p, ',');
        if (q) scan_float(q, &z);
        append_pair(column_index(x), column_index(y), z);
        return;
    }
    for (int i = 0; i < 5; ++i) {
        if (std::strncmp(value, layout_names[i], std::strlen(layout_names[i])) == 0) {
            doc.layout = static_cast<int16_t>(i);
            return;
        }
    }
}

using D = ChartDocument;
using G = GivenValues;

const Keyword keywords[] = {
    {"PARMS", set_kind, nullptr, nullptr},
    {"PCF", ignore, nullptr, nullptr},
    {"PATH", ignore, nullptr, nullptr},
    {"TITLE", set_title, nullptr, nullptr},
    {"TITLEV", set_titlev, nullptr, nullptr},
    {"TITLEC", set_titlec, nullptr, nullptr},
    {"TITLEF", add_float_title, nullptr, nullptr},
    {"TITLEG", add_titleg, nullptr, nullptr},
    {"MINX", set_given, nullptr, &G::minx},
    {"MAXX", set_given, nullptr, &G::maxx},
    {"XINC", set_given, nullptr, &G::xinc},
    {"MINY", set_given, nullptr, &G::miny},
    {"MAXY", set_given, nullptr, &G::maxy},
    {"YINC", set_given, nullptr, &G::yinc},
    {"XAXIS", set_switch, &D::xaxis, nullptr},
    {"YAXIS", set_switch, &D::yaxis, nullptr},
    {"XTICKS", set_switch, &D::xticks, nullptr},
    {"YTICKS", set_switch, &D::yticks, nullptr},
    {"XSCALE", set_switch, &D::xscale, nullptr},
    {"YSCALE", set_switch, &D::yscale, nullptr},
    {"MEAN", set_switch, &D::mean, nullptr},
    {"XONY", set_switch, &D::xony, nullptr},
    {"YONX", set_switch, &D::yonx, nullptr},
    {"KEY", set_switch, &D::key, nullptr},
    {"MAINTITLE", set_switch, &D::maintitle, nullptr},
    {"MAINXTITLE", set_switch, &D::mainxtitle, nullptr},
    {"XTITLES", set_switch, &D::xtitles, nullptr},
    {"YTITLE", set_switch, &D::ytitle, nullptr},
    {"FLOATTITLES", set_switch, &D::floattitles, nullptr},
    {"THREED", set_switch, &D::threed, nullptr},
    {"KEYPOS", set_setting, &D::keypos, nullptr},
    {"SHADE", set_setting, &D::shade, nullptr},
    {"DATATYPE", set_datatype, nullptr, nullptr},
};

// The keyword of a keyword line: after optional blanks, up to 80 characters
// that are neither colon nor comma, upper-cased, found in the table and
// followed directly by the colon. Sets value to the text after that colon.
const Keyword* find_keyword(const char* line, const char** value)
{
    const char* p = line;
    while (*p == ' ' || *p == '\t')
        ++p;
    char word[KEYWORD_CHARS + 1];
    size_t n = 0;
    while (n < KEYWORD_CHARS && p[n] != '\0' && p[n] != ':' && p[n] != ',') {
        char c = p[n];
        word[n++] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    word[n] = '\0';
    if (n == 0 || p[n] != ':')
        return nullptr;
    for (const Keyword& k : keywords) {
        if (std::strcmp(k.name, word) == 0) {
            *value = p + n + 1;
            return &k;
        }
    }
    return nullptr;
}

// One row of the table: fields split at commas, an optional ":title".
void add_row(Reading& r, char* line)
{
    r.header = false;
    DataTable& t = doc.table;
    if (t.nrows >= MAX_ROWS)
        fail(TOO_MANY_ROWS);
    if (t.ncols <= 0)
        fail(MALLOC_FAILED);             // a row of no cells cannot be had
    std::unique_ptr<float, FreeDeleter> row(
        static_cast<float*>(std::malloc(static_cast<size_t>(t.ncols) * sizeof(float))));
    if (!row)
        fail(MALLOC_FAILED);
    for (int i = 0; i < t.ncols; ++i)
        row.get()[i] = MISSING_VALUE;

    std::unique_ptr<char, FreeDeleter> title;
    if (char* colon = std::strchr(line, ':')) {
        *colon = '\0';
        if (t.nrows < MAX_ROW_TITLES) {
            size_t n = strnlen(colon + 1, TITLE_CHARS);
            title.reset(static_cast<char*>(std::malloc(n + 1)));
            if (!title)
                fail(MALLOC_FAILED);
            copy_text(title.get(), colon + 1, n);
        }
    }

    char* field = line;
    for (int i = 0;; ++i) {
        char* comma = std::strchr(field, ',');
        if (comma != nullptr)
            *comma = '\0';
        if (i >= t.ncols)
            fail("Too many values in a row");
        scan_float(field, &row.get()[i]);
        if (comma == nullptr)
            break;
        field = comma + 1;
    }

    if (t.nrows < MAX_ROW_TITLES)
        t.row_titles[t.nrows] = title.release();
    t.rows[t.nrows++] = row.release();
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// The whole text of the file as code page 437 bytes: a UTF-8 byte-order mark
// at its start is skipped, and a text that is valid UTF-8 is decoded (plain
// ASCII reads the same either way). Notes in doc how the file held it.
std::string file_text(FILE* file)
{
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    doc.byte_order_mark = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (doc.byte_order_mark)
        text.erase(0, 3);
    doc.utf8_text = is_utf8(text);
    if (doc.utf8_text && !is_ascii(text))
        text = cp437_from_utf8(text);
    return text;
}

void reset_for_reading()
{
    doc.title[0][0] = doc.title[1][0] = '\0';
    doc.titlec[0] = doc.titlev[0] = doc.titleg[0] = '\0';
    doc.nfloat_titles = 0;
    doc.table.nrows = 0;
    doc.table.ncols = 0;
    doc.layout = LAYOUT_NOT_SET;
    doc.chart_kind = KIND_NOT_SET;
}

}  // namespace

void parse_data_file(FILE* file, GivenValues& given)
{
    CLocaleScope c_locale;
    reset_for_reading();
    Reading r;
    r.given = GivenValues{MISSING_VALUE, MISSING_VALUE, MISSING_VALUE,
                          MISSING_VALUE, MISSING_VALUE, MISSING_VALUE};

    std::string text = file_text(file);
    std::unique_ptr<FILE, FileCloser> lines(
        text.empty() ? nullptr : fmemopen(text.data(), text.size(), "r"));
    if (!text.empty() && !lines)
        fail(MALLOC_FAILED);
    LogicalLine line;
    while (lines && read_logical_line(lines.get(), line)) {
        if (line_too_long(line))
            fail("Data line too long");
        const char* value = nullptr;
        if (const Keyword* k = find_keyword(line.text, &value))
            k->handle(r, *k, value);
        else
            add_row(r, line.text);
    }

    if (doc.layout == LAYOUT_XY && doc.npairs == 0)
        append_pair(0, 1, -1.0f);
    if (doc.layout == LAYOUT_NOT_SET)
        doc.layout = LAYOUT_GRC;
    if (doc.chart_kind == KIND_NOT_SET)
        doc.chart_kind = KIND_BAR;
    given = r.given;
}

void settle_chart(const GivenValues& given)
{
    build_series();
    if (!is_missing(given.minx)) doc.minx = given.minx;
    if (!is_missing(given.maxx)) doc.maxx = given.maxx;
    if (!is_missing(given.miny)) doc.miny = given.miny;
    if (!is_missing(given.maxy)) doc.maxy = given.maxy;
    compute_factors();
    if (!is_missing(given.xinc)) doc.xinc = given.xinc;
    if (!is_missing(given.yinc)) doc.yinc = given.yinc;
}

void read_data_file(FILE* file)
{
    GivenValues given;
    parse_data_file(file, given);
    settle_chart(given);
    redraw_chart();
}
