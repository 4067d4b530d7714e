// The data file writer: every setting of the document as the keyword lines
// and data lines the reader takes, titles before the first data line.
#include "chart/document/writer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "chart/document/c_locale.h"
#include "chart/document/document.h"
#include "chart/document/line_reader.h"
#include "chart/document/number_format.h"
#include "chart/document/text_encoding.h"
#include "platform/files/replace_file.h"

namespace {

void append(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

void append(std::string& text, const char* format, ...)
{
    char buffer[128];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) < sizeof buffer) {
        text.append(buffer, static_cast<size_t>(n));
        return;
    }
    size_t at = text.size();
    text.resize(at + static_cast<size_t>(n) + 1);
    va_start(args, format);
    std::vsnprintf(text.data() + at, static_cast<size_t>(n) + 1, format, args);
    va_end(args);
    text.resize(at + static_cast<size_t>(n));
}

const char* on_off(int16_t v) { return v != 0 ? "ON" : "OFF"; }

// A float as the file holds it (see format_value).
struct Value {
    char text[VALUE_TEXT_SIZE];
    explicit Value(float v) { format_value(text, v); }
};

// One row: cells as format_value writes them, nothing between the commas for a missing cell,
// then ":title" for the first 100 rows. A row of a single missing cell with no
// title would be an empty line, which reads back as nothing: it is written as
// a bare colon instead (an empty title), which reads back as the same row.
bool append_row(std::string& text, int r, TitleText& file_form)
{
    const DataTable& t = doc.table;
    size_t start = text.size();
    for (int c = 0; c < t.ncols; ++c) {
        if (c > 0)
            text += ',';
        float v = t.rows[r][c];
        if (!is_missing(v)) {
            char cell[VALUE_TEXT_SIZE];
            text.append(cell, static_cast<size_t>(format_value(cell, v)));
        }
    }
    const char* title = r < MAX_ROW_TITLES ? t.row_titles[r] : nullptr;
    size_t held_extra = 0;   // bytes beyond one a character, of a UTF-8 title
    if (title != nullptr) {
        const std::string held = file_form(title, "ROW " + std::to_string(r));
        held_extra = held.size() - std::strlen(title);
        text += ':' + held;
    } else if (text.size() == start) {
        text += ':';
    }
    bool fits = text.size() - start - held_extra <= static_cast<size_t>(DATA_LINE_CHARS);
    text += '\n';
    return fits;
}

}  // namespace

// The text of a code page 437 file goes out as its bytes, unless those
// bytes would be read back as UTF-8 (an edit may make them so): such a file
// would change, so it is written as UTF-8 instead. A UTF-8 file's titles are
// UTF-8 already (TitleText). Then the byte-order mark the file began with.
void encode_document_text(std::string& text)
{
    if (!doc.utf8_text && !is_ascii(text) && file_text_is_utf8(text, doc.byte_order_mark))
        text = utf8_of_document_text(text);
    if (doc.byte_order_mark)
        text.insert(0, "\xEF\xBB\xBF");
}

std::string TitleText::operator()(const char* title, const std::string& place)
{
    return doc.utf8_text ? kept_.utf8_of(title, place) : std::string(title);
}

bool format_data_file(std::string& text)
{
    CLocaleScope c_locale;
    text.clear();
    TitleText file_form;
    int kind = doc.chart_kind >= 0 && doc.chart_kind <= 2 ? doc.chart_kind : int{KIND_BAR};
    int layout = doc.layout >= 0 && doc.layout <= 4 ? doc.layout : int{LAYOUT_GRC};

    append(text, "PARMS:%c\n", kind_letters[kind]);
    for (int i = 0; i < 2; ++i)
        if (doc.title[i][0] != '\0')
            text += "TITLE:" + file_form(doc.title[i], "TITLE " + std::to_string(i)) + "\n";
    if (doc.titlec[0] != '\0')
        text += "TITLEC:" + file_form(doc.titlec, "TITLEC") + "\n";
    if (doc.titlev[0] != '\0')
        text += "TITLEV:" + file_form(doc.titlev, "TITLEV") + "\n";
    text += "TITLEG:" + file_form(doc.titleg, "TITLEG") + "\n";
    for (int c = 0; c < doc.table.ncols; ++c) {
        const char* title = doc.table.column_titles[c];
        text += "TITLEG:" + file_form(title != nullptr ? title : "", "COLUMN " + std::to_string(c)) + "\n";
    }
    for (int r = 0; r < doc.table.nrows; ++r)
        if (!append_row(text, r, file_form))
            return false;

    append(text, "MINX:%s\nMAXX:%s\nXINC:%s\n", Value(doc.minx).text, Value(doc.maxx).text,
           Value(doc.xinc).text);
    append(text, "MINY:%s\nMAXY:%s\nYINC:%s\n", Value(doc.miny).text, Value(doc.maxy).text,
           Value(doc.yinc).text);
    // The pairs are kept in every layout: another layout's DATATYPE line after
    // them sets the layout back, so a chart switched away from XY keeps its
    // pairs for when it is switched back. XY with no pairs still names XY.
    for (int i = 0; i < doc.npairs; ++i) {
        const XyPair& p = doc.xy_pairs[i];
        append(text, "DATATYPE:XY%d,%d,%s\n", p.xcol + 1, p.ycol + 1, Value(p.z).text);
    }
    if (layout != LAYOUT_XY || doc.npairs == 0)
        append(text, "DATATYPE:%s\n", layout_names[layout]);
    for (int i = 0; i < doc.nfloat_titles; ++i) {
        const FloatTitle& f = doc.float_titles[i];
        append(text, "TITLEF:%s,%s,%d,", Value(f.x).text, Value(f.y).text, f.rotation);
        text += file_form(std::string(f.text, strnlen(f.text, TITLE_CHARS)).c_str(), "FLOAT " + std::to_string(i)) +
                "\n";
    }
    append(text, "XAXIS:%s\nYAXIS:%s\nXTICKS:%s\nYTICKS:%s\nXSCALE:%s\nYSCALE:%s\n",
           on_off(doc.xaxis), on_off(doc.yaxis), on_off(doc.xticks), on_off(doc.yticks),
           on_off(doc.xscale), on_off(doc.yscale));
    append(text, "MEAN:%s\nXONY:%s\nYONX:%s\n", on_off(doc.mean), on_off(doc.xony), on_off(doc.yonx));
    append(text, "KEY:%s\nKEYPOS:%d\nSHADE:%d\n", on_off(doc.key), doc.keypos, doc.shade);
    append(text, "MAINTITLE:%s\nMAINXTITLE:%s\nXTITLES:%s\nYTITLE:%s\nFLOATTITLES:%s\n",
           on_off(doc.maintitle), on_off(doc.mainxtitle), on_off(doc.xtitles), on_off(doc.ytitle),
           on_off(doc.floattitles));
    append(text, "THREED:%s\n", on_off(doc.threed));
    encode_document_text(text);
    return true;
}

int write_data_file(const char* name)
{
    std::string text;
    if (!format_data_file(text))
        return 0;
    return replace_file(name, text.data(), text.size());
}
