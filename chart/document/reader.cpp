// The data file reader: each logical line is a keyword line, found in the
// keyword table, or a data line that becomes one row of the table.
#include "chart/document/reader.h"

#include <algorithm>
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
    // A line of a UTF-8 file that is not plain ASCII: as the file holds it,
    // and the start of its drawn form, which the handlers read.
    std::string_view original;
    const char* drawn = nullptr;
};

// A title stored from value (its first characters, as many as the stored
// text has) keeps the file's own characters beside the drawn ones when the
// drawn form would not save as they were.
void keep_original(const Reading& r, const char* value, const char* stored, std::string place)
{
    if (r.drawn == nullptr)
        return;
    const size_t count = std::strlen(stored);
    keep_original_text(std::move(place), std::string_view(stored, count),
                       utf8_characters(r.original, static_cast<size_t>(value - r.drawn), count));
}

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
    char* title = doc.title[0][0] == '\0' ? doc.title[0] : doc.title[1];
    copy_text(title, TITLE_CHARS + 1, value);
    keep_original(r, value, title, title == doc.title[0] ? "TITLE 0" : "TITLE 1");
    return nullptr;
}

const char* set_titlev(Reading& r, const Keyword&, const char* value)
{
    if (!r.header)
        return "TITLEV in the wrong place!";
    if (doc.titlev[0] != '\0')
        return "2 TITLEVs";
    copy_text(doc.titlev, sizeof doc.titlev, value);
    keep_original(r, value, doc.titlev, "TITLEV");
    return nullptr;
}

const char* set_titlec(Reading& r, const Keyword&, const char* value)
{
    if (!r.header)
        return "TITLEC in the wrong place!";
    if (doc.titlec[0] != '\0')
        return "2 TITLECs";
    copy_text(doc.titlec, sizeof doc.titlec, value);
    keep_original(r, value, doc.titlec, "TITLEC");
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
        keep_original(r, value, doc.titleg, "TITLEG");
        return nullptr;
    }
    if (!append_column(value))
        return TOO_MANY_COLUMNS;
    const int c = doc.table.ncols - 1;
    keep_original(r, value, doc.table.column_titles[c], "COLUMN " + std::to_string(c));
    return nullptr;
}

// " %f , %f , %d , %80[^\n]": x, y, rotation, then the text from its first
// non-blank character.
const char* read_float_title(Reading& r, const Keyword&, const char* value)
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
    keep_original(r, p, t.text, "FLOAT " + std::to_string(doc.nfloat_titles));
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
    const int row = t.nrows - 1;
    if (title != nullptr && row < MAX_ROW_TITLES)
        keep_original(r, title, t.row_titles[row], "ROW " + std::to_string(row));
    return nullptr;
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

// Reading stops at a NUL byte, so that an endless file such as /dev/zero
// ends too; its line is counted in line feeds, as the readers count lines.
bool read_document_text(FILE* file, std::string& text, int& nul_line)
{
    text.clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (const void* nul = std::memchr(buffer, '\0', n)) {
            text.append(buffer, static_cast<size_t>(static_cast<const char*>(nul) - buffer));
            nul_line = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
            return false;
        }
        text.append(buffer, n);
    }
    doc.byte_order_mark = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (doc.byte_order_mark)
        text.erase(0, 3);
    doc.utf8_text = file_text_is_utf8(text, doc.byte_order_mark);
    return true;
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

    std::string text;
    if (!read_document_text(file, text, stopped_at))
        return NUL_IN_FILE;
    std::unique_ptr<FILE, FileCloser> lines(
        text.empty() ? nullptr : fmemopen(text.data(), text.size(), "r"));
    if (!text.empty() && !lines)
        return MALLOC_FAILED;
    LogicalLine line;
    std::string drawn;
    while (lines && read_logical_line(lines.get(), line)) {
        stopped_at = line.number;
        const std::string_view held(line.text, static_cast<size_t>(line.length));
        const bool decoded = doc.utf8_text && !is_ascii(held);
        drawn = decoded ? cp437_from_utf8(held) : std::string(held);
        r.original = decoded ? held : std::string_view();
        r.drawn = decoded ? drawn.c_str() : nullptr;
        if (line.overflow || drawn.size() > static_cast<size_t>(DATA_LINE_CHARS))
            return "Data line too long";
        const char* value = nullptr;
        const Keyword* k = find_keyword(drawn.c_str(), &value);
        if (const char* message = k ? k->handle(r, *k, value) : add_row(r, drawn.data()))
            return message;
    }
    stopped_at = line.lines_read;   // what goes wrong now is at the end of the file

    settle_layout_and_kind();
    given = r.given;
    stopped_at = 0;
    return nullptr;
}
