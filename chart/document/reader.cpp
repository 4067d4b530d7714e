// The data file reader: each logical line is a keyword line, found in the
// keyword table, or a data line that becomes one row of the table.
#include "chart/document/reader.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "chart/document/c_locale.h"
#include "chart/document/copy_text.h"
#include "chart/document/document.h"
#include "chart/document/line_reader.h"
#include "chart/document/number_scan.h"
#include "chart/document/text_encoding.h"

namespace {

constexpr int KEYWORD_CHARS = 80;
constexpr const char* MALLOC_FAILED = "Out of memory (malloc failed)";

struct Reading {
    bool header = true;                  // no data line yet
    bool first_titleg_seen = false;
    GivenValues given{};
};

struct Keyword;
// Null when the line was taken, else the reader's message.
using KeywordHandler = const char* (*)(Reading&, const Keyword&, const char* value);

struct Keyword {
    const char* name;
    KeywordHandler handle;
    int16_t ChartDocument::*field;       // the switch or setting it sets
    float GivenValues::*given;           // the given value it sets
};

const char* ignore(Reading&, const Keyword&, const char*) { return nullptr; }

const char* set_kind(Reading&, const Keyword&, const char* value)
{
    const char* letter = value[0] != '\0' ? std::strchr(kind_letters, value[0]) : nullptr;
    if (letter == nullptr)
        return "Unknown PARMS switch";
    doc.chart_kind = static_cast<int16_t>(letter - kind_letters);
    if (doc.layout == LAYOUT_NOT_SET && doc.chart_kind != KIND_BAR)
        doc.layout = LAYOUT_XY;
    return nullptr;
}

const char* set_title(Reading& r, const Keyword&, const char* value)
{
    if (!r.header)
        return "TITLE in the wrong place!";
    if (doc.title[0][0] != '\0' && doc.title[1][0] != '\0')
        return "3 TITLEs";
    copy_text(doc.title[0][0] == '\0' ? doc.title[0] : doc.title[1], TITLE_CHARS + 1, value);
    return nullptr;
}

const char* set_titlev(Reading& r, const Keyword&, const char* value)
{
    if (!r.header)
        return "TITLEV in the wrong place!";
    if (doc.titlev[0] != '\0')
        return "2 TITLEVs";
    copy_text(doc.titlev, sizeof doc.titlev, value);
    return nullptr;
}

const char* set_titlec(Reading& r, const Keyword&, const char* value)
{
    if (!r.header)
        return "TITLEC in the wrong place!";
    if (doc.titlec[0] != '\0')
        return "2 TITLECs";
    copy_text(doc.titlec, sizeof doc.titlec, value);
    return nullptr;
}

// The first TITLEG is the other X-axis title; every later one is a column.
const char* add_titleg(Reading& r, const Keyword&, const char* value)
{
    if (!r.header)
        return "TITLEG in the wrong place!";
    if (!r.first_titleg_seen) {
        r.first_titleg_seen = true;
        copy_text(doc.titleg, sizeof doc.titleg, value);
        return nullptr;
    }
    return append_column(value) ? nullptr : TOO_MANY_COLUMNS;
}

// " %f , %f , %d , %80[^\n]": x, y, rotation, then the text from its first
// non-blank character.
const char* read_float_title(Reading&, const Keyword&, const char* value)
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
        return "Syntax error in TITLEF";
    copy_text(t.text, TITLE_CHARS + 1, p);
    return add_float_title(t) ? nullptr : TOO_MANY_FLOAT_TITLES;
}

const char* set_given(Reading& r, const Keyword& k, const char* value)
{
    float v;
    if (scan_float(value, &v))
        r.given.*k.given = v;
    return nullptr;
}

// ON in any letter case, as the first word of at most four characters.
const char* set_switch(Reading&, const Keyword& k, const char* value)
{
    const char* word = skip_space(value);
    size_t n = 0;
    while (n < 4 && word[n] != '\0' && skip_space(word + n) == word + n)
        ++n;
    bool on = n == 2 && (word[0] == 'O' || word[0] == 'o') && (word[1] == 'N' || word[1] == 'n');
    doc.*k.field = on ? 1 : 0;
    return nullptr;
}

const char* set_setting(Reading&, const Keyword& k, const char* value)
{
    int16_t v;
    if (scan_int16(value, &v))
        doc.*k.field = v;
    return nullptr;
}

const char* append_pair(int16_t xcol, int16_t ycol, float z)
{
    return add_xy_pair(XyPair{xcol, ycol, z}) ? nullptr : TOO_MANY_XY_PAIRS;
}

// A column number of the file (from 1) as stored (from 0).
int16_t column_index(int16_t number)
{
    return static_cast<int16_t>(number == INT16_MIN ? INT16_MIN : number - 1);
}

// XY with " %d , %d , %f" adds a pair; otherwise the first layout name the
// value begins with, in table order, sets the layout. Exact letter case.
const char* set_datatype(Reading&, const Keyword&, const char* value)
{
    if (std::strncmp(value, "XY", 2) == 0) {
        doc.layout = LAYOUT_XY;
        int16_t x, y;
        float z = -1.0f;
        const char* p = scan_int16(value + 2, &x);
        if (p) p = scan_literal(p, ',');
        if (p) p = scan_int16(p, &y);
        if (p == nullptr)
            return nullptr;              // no two column numbers: no pair
        const char* q = scan_literal(p, ',');
        if (q) scan_float(q, &z);
        return append_pair(column_index(x), column_index(y), z);
    }
    for (int i = 0; i < 5; ++i) {
        if (std::strncmp(value, layout_names[i], std::strlen(layout_names[i])) == 0) {
            doc.layout = static_cast<int16_t>(i);
            return nullptr;
        }
    }
    return nullptr;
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
    {"TITLEF", read_float_title, nullptr, nullptr},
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
const char* add_row(Reading& r, char* line)
{
    r.header = false;
    const DataTable& t = doc.table;
    if (t.nrows >= MAX_ROWS)
        return TOO_MANY_ROWS;
    if (t.ncols <= 0)
        return NO_COLUMN_TITLES;
    float cells[MAX_COLUMNS];

    const char* title = nullptr;
    if (char* colon = std::strchr(line, ':')) {
        *colon = '\0';
        title = colon + 1;
    }

    char* field = line;
    int count = 0;
    for (;;) {
        char* comma = std::strchr(field, ',');
        if (comma != nullptr)
            *comma = '\0';
        if (count >= t.ncols)
            return "Too many values in a row";
        cells[count] = MISSING_VALUE;
        scan_float(field, &cells[count++]);
        if (comma == nullptr)
            break;
        field = comma + 1;
    }
    append_row(cells, count, title);
    return nullptr;
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

// The whole text of the file as code page 437 bytes: a UTF-8 byte-order mark
// at its start is skipped, and a text that is valid UTF-8 is decoded (plain
// ASCII reads the same either way). Notes in doc how the file held it.
std::string read_document_text(FILE* file)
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

const char* parse_data_file(FILE* file, GivenValues& given, int* error_line)
{
    int unused_line = 0;
    int& stopped_at = error_line ? *error_line : unused_line;
    stopped_at = 0;
    CLocaleScope c_locale;
    clear_for_reading();
    Reading r;
    r.given = GivenValues{MISSING_VALUE, MISSING_VALUE, MISSING_VALUE,
                          MISSING_VALUE, MISSING_VALUE, MISSING_VALUE};

    std::string text = read_document_text(file);
    std::unique_ptr<FILE, FileCloser> lines(
        text.empty() ? nullptr : fmemopen(text.data(), text.size(), "r"));
    if (!text.empty() && !lines)
        return MALLOC_FAILED;
    LogicalLine line;
    while (lines && read_logical_line(lines.get(), line)) {
        stopped_at = line.number;
        if (line_too_long(line))
            return "Data line too long";
        const char* value = nullptr;
        const Keyword* k = find_keyword(line.text, &value);
        if (const char* message = k ? k->handle(r, *k, value) : add_row(r, line.text))
            return message;
    }
    stopped_at = line.lines_read;   // what goes wrong now is at the end of the file

    settle_layout_and_kind();
    given = r.given;
    stopped_at = 0;
    return nullptr;
}
