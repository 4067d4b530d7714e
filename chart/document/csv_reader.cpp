// The table reader: the scanner's fields sorted into header, row titles and
// values, and put into the document by its own operations.
#include "chart/document/csv_reader.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "chart/document/c_locale.h"
#include "chart/document/copy_text.h"
#include "chart/document/csv_scanner.h"
#include "chart/document/document.h"
#include "chart/document/reader.h"
#include "chart/document/text_encoding.h"

namespace {

enum CellKind { BLANK, NUMBER, NOT_A_NUMBER, OUT_OF_RANGE };

// A number fits in this many characters; a longer field is text.
constexpr size_t NUMBER_CHARS = 63;
// An error quotes at most this many characters of the field.
constexpr size_t QUOTED_CHARS = 40;

struct Table {
    std::string text;
    CsvScan scan;
    bool decimal_comma = false;

    const CsvField& field(const CsvRecord& r, uint32_t i) const { return scan.fields[r.first + i]; }
    const char* begin(const CsvField& f) const { return text.data() + f.begin; }
    size_t length(const CsvField& f) const { return f.end - f.begin; }
};

bool is_blank_char(char c) { return c == ' ' || c == '\t'; }

// The cell as a number: blanks around it are allowed, a plus sign, and with
// decimal_comma one comma for the decimal point. A cell of nothing, quoted
// or not, is BLANK (writers that quote every field write a missing value
// as "").
CellKind read_cell(const Table& t, const CsvField& f, float* value)
{
    const char* p = t.begin(f);
    const char* end = p + t.length(f);
    while (p < end && is_blank_char(*p)) ++p;
    while (end > p && is_blank_char(end[-1])) --end;
    if (p == end)
        return BLANK;
    if (static_cast<size_t>(end - p) > NUMBER_CHARS)
        return NOT_A_NUMBER;
    if (*p == '+' && end - p > 1 && p[1] != '-') ++p;
    // A copy only where a decimal comma becomes the point.
    char number[NUMBER_CHARS + 1];
    const size_t n = static_cast<size_t>(end - p);
    const char* comma = t.decimal_comma ? static_cast<const char*>(std::memchr(p, ',', n)) : nullptr;
    if (comma != nullptr && std::memchr(p, '.', n) == nullptr) {
        std::memcpy(number, p, n);
        number[comma - p] = '.';
        p = number;
        end = number + n;
    }
    float v = 0;
    std::from_chars_result r = std::from_chars(p, end, v);
    if (r.ptr != end)
        return NOT_A_NUMBER;
    if (r.ec == std::errc::result_out_of_range) {
        std::memmove(number, p, n);
        number[n] = '\0';
        double d = std::strtod(number, nullptr);   // below the float range: as near as a float gets
        if (!(std::fabs(d) <= FLT_MAX))
            return OUT_OF_RANGE;
        v = static_cast<float>(d);
    } else if (r.ec != std::errc{} || !std::isfinite(v)) {
        return NOT_A_NUMBER;
    }
    *value = v;
    return NUMBER;
}

// A cell that can only be a title: quoted, or neither blank nor a number.
bool is_text(const Table& t, const CsvField& f)
{
    float v;
    return f.quoted || read_cell(t, f, &v) == NOT_A_NUMBER;
}

bool is_blank(const Table& t, const CsvField& f)
{
    float v;
    return !f.quoted && read_cell(t, f, &v) == BLANK;
}

// The field for a message: quoted, cut (a UTF-8 file's by characters), as
// the file holds it.
std::string quoted(const Table& t, const CsvField& f)
{
    const std::string_view field(t.begin(f), t.length(f));
    std::string text = doc.utf8_text ? utf8_characters(field, 0, QUOTED_CHARS)
                                     : std::string(field.substr(0, QUOTED_CHARS));
    if (text.size() < field.size()) text += "...";
    return "\"" + text + "\"";
}

struct Reader {
    Table& t;
    TableReading& out;
    bool warned_row_titles = false;

    bool fail(int line, int field, std::string message)
    {
        out.error = TableNote{line, field, std::move(message)};
        return false;
    }
    void warn(int line, int field, std::string message)
    {
        out.warnings.push_back(TableNote{line, field, std::move(message)});
    }

    // The field as a title, drawn in code page 437 (decoded from a UTF-8
    // file's text): each line end inside it becomes a blank (a title is one
    // line), and so does a backslash, with a warning (a saved data file
    // would join the next line onto it); at most TITLE_CHARS characters, a
    // warning when cut. original receives the field as the file holds it,
    // with those blanks too.
    std::string title(const CsvField& f, int field_number, std::string& original)
    {
        original.clear();
        original.reserve(t.length(f));
        const char* p = t.begin(f);
        bool backslash = false;
        for (size_t i = 0; i < t.length(f); ++i) {
            char c = p[i];
            if (c == '\r' && i + 1 < t.length(f) && p[i + 1] == '\n') continue;
            backslash = backslash || c == '\\';
            original += c == '\r' || c == '\n' || c == '\\' ? ' ' : c;
        }
        if (backslash) warn(f.line, field_number, "a backslash in a title is read as a blank");
        std::string s = doc.utf8_text && !is_ascii(original) ? cp437_from_utf8(original) : original;
        if (s.size() > static_cast<size_t>(TITLE_CHARS)) {
            s.resize(TITLE_CHARS);
            warn(f.line, field_number, "title cut to " + std::to_string(TITLE_CHARS) + " characters");
        }
        return s;
    }

    // A title stored at place from a field whose file form is original: a
    // UTF-8 file's own characters are kept beside the drawn ones where those
    // would not save as they were, as the data file reader keeps them.
    static void keep_original(std::string place, const char* stored, const std::string& original)
    {
        if (!doc.utf8_text || stored == nullptr)
            return;
        const size_t count = std::strlen(stored);
        keep_original_text(std::move(place), std::string_view(stored, count), utf8_characters(original, 0, count));
    }

    bool too_many_columns(int line, int field)
    {
        return fail(line, field,
                    "more than " + std::to_string(MAX_COLUMNS) + " columns of values, the most a chart holds");
    }

    bool read_header(const CsvRecord& h, uint32_t title_column, uint32_t count)
    {
        std::string original;
        if (title_column) {
            std::string heading = title(t.field(h, 0), 1, original);
            copy_text(doc.titleg, sizeof doc.titleg, heading.c_str());
            keep_original("TITLEG", doc.titleg, original);
        }
        for (uint32_t i = title_column; i < count; ++i) {
            if (!append_column(title(t.field(h, i), static_cast<int>(i) + 1, original).c_str()))
                return too_many_columns(t.field(h, i).line, static_cast<int>(i) + 1);
            const int c = doc.table.ncols - 1;
            keep_original("COLUMN " + std::to_string(c), doc.table.column_titles[c], original);
        }
        return true;
    }

    bool too_many_values(int line, int field)
    {
        return fail(line, field, "more values than the header has columns (" +
                                     std::to_string(doc.table.ncols) + ")");
    }

    // The cell of one value: a number or blank (missing), else the error.
    bool read_value(const CsvField& f, int field_number, float* value)
    {
        *value = MISSING_VALUE;
        switch (read_cell(t, f, value)) {
        case NUMBER:
        case BLANK:
            return true;
        case NOT_A_NUMBER:
            return fail(f.line, field_number, "not a number: " + quoted(t, f));
        case OUT_OF_RANGE:
            return fail(f.line, field_number, "a number beyond the range of a chart: " + quoted(t, f));
        }
        return true;
    }

    // The values of a row into cells; blank cells beyond the last column are
    // ignored, any other is an error.
    bool read_values(const CsvRecord& r, uint32_t title_column, float* cells)
    {
        const uint32_t ncols = static_cast<uint32_t>(doc.table.ncols);
        for (uint32_t i = title_column; i < r.count; ++i) {
            const CsvField& f = t.field(r, i);
            const int number = static_cast<int>(i) + 1;
            float unused;
            if (i - title_column < ncols) {
                if (!read_value(f, number, &cells[i - title_column]))
                    return false;
            } else if (read_cell(t, f, &unused) != BLANK) {
                return too_many_values(f.line, number);
            }
        }
        return r.extra_field == 0 || too_many_values(r.line, r.extra_field);
    }

    bool read_row(const CsvRecord& r, uint32_t title_column, int row_index)
    {
        float cells[MAX_COLUMNS];
        if (!read_values(r, title_column, cells))
            return false;
        const uint32_t ncols = static_cast<uint32_t>(doc.table.ncols);
        const uint32_t filled = r.count > title_column ? std::min(r.count - title_column, ncols) : 0;
        const bool titled = title_column && !is_blank(t, t.field(r, 0));
        const bool kept = titled && row_index < MAX_ROW_TITLES;
        std::string original;
        const std::string row_title = kept ? title(t.field(r, 0), 1, original) : "";
        if (titled && !kept && !warned_row_titles) {
            warned_row_titles = true;
            warn(r.line, 1, "rows after the " + std::to_string(MAX_ROW_TITLES) +
                                "th keep no title, the most a chart holds");
        }
        append_row(cells, static_cast<int>(filled), kept ? row_title.c_str() : nullptr);
        if (kept)
            keep_original("ROW " + std::to_string(row_index), doc.table.row_titles[row_index], original);
        return true;
    }

    // The first row is the header when any cell of it is a text, or when its
    // first cell is blank over a column of row titles: numbers as column
    // titles (years, say) under an empty corner.
    bool first_row_is_header() const
    {
        const std::vector<CsvRecord>& records = t.scan.records;
        const CsvRecord& first = records[0];
        for (uint32_t i = 0; i < first.count; ++i)
            if (is_text(t, t.field(first, i)))
                return true;
        if (!is_blank(t, t.field(first, 0)))
            return false;
        for (size_t r = 1; r < records.size(); ++r)
            if (is_text(t, t.field(records[r], 0)))
                return true;
        return false;
    }

    // The first column holds titles when a row has a text there, or when no
    // row has a number there.
    uint32_t title_columns(size_t first_row) const
    {
        const std::vector<CsvRecord>& records = t.scan.records;
        bool any_number = false;
        for (size_t r = first_row; r < records.size(); ++r) {
            const CsvField& f = t.field(records[r], 0);
            if (is_text(t, f))
                return 1;
            any_number = any_number || !is_blank(t, f);
        }
        return any_number ? 0 : 1;
    }

    // The fields a record fills: its blank ones at the end not counted.
    uint32_t filled(const CsvRecord& r, uint32_t title_column) const
    {
        uint32_t n = r.count;
        while (n > title_column && is_blank(t, t.field(r, n - 1))) --n;
        return n;
    }

    // The columns of fields (the title column included): the header's, else
    // as many as the widest row fills. False (the error set) beyond the limit.
    bool width(bool header, uint32_t title_column, uint32_t& width)
    {
        const uint32_t most = title_column + MAX_COLUMNS;
        width = 0;
        for (const CsvRecord& r : t.scan.records) {
            if (r.extra_field != 0)
                return too_many_columns(r.line, r.extra_field);
            const uint32_t n = filled(r, title_column);
            if (n > most)
                return too_many_columns(r.line, static_cast<int>(most) + 1);
            width = std::max(width, n);
            if (header)
                return true;
        }
        return true;
    }

    bool read()
    {
        const std::vector<CsvRecord>& records = t.scan.records;
        if (records.empty())
            return true;
        const bool header = first_row_is_header();
        const size_t first_row = header ? 1 : 0;
        const size_t nrows = records.size() - first_row;
        if (nrows > static_cast<size_t>(MAX_ROWS))
            return fail(records[first_row + MAX_ROWS].line, 1,
                        "more than " + std::to_string(MAX_ROWS) + " rows, the most a chart holds");
        const uint32_t title_column = title_columns(first_row);
        uint32_t columns = 0;
        if (!width(header, title_column, columns))
            return false;
        if (columns <= title_column && nrows > 0)
            return fail(records[first_row].line, 1, "no column of values in the table");

        if (header) {
            if (!read_header(records[0], title_column, columns))
                return false;
        } else {
            for (uint32_t i = title_column; i < columns; ++i)
                append_column(nullptr);
        }
        for (size_t r = first_row; r < records.size(); ++r)
            if (!read_row(records[r], title_column, static_cast<int>(r - first_row)))
                return false;
        return true;
    }
};

bool ends_with(const char* name, const char* suffix)
{
    size_t n = std::strlen(name), m = std::strlen(suffix);
    return n > m && strcasecmp(name + n - m, suffix) == 0;
}

}  // namespace

TableFormat format_of_name(const char* name)
{
    if (ends_with(name, ".csv")) return FORMAT_CSV;
    if (ends_with(name, ".tsv")) return FORMAT_TSV;
    return FORMAT_DATA_FILE;
}

TableReading parse_table_file(FILE* file, TableFormat format)
{
    TableReading out;
    CLocaleScope c_locale;                // strtod reads a decimal point in any locale
    clear_for_reading();
    Table t;
    int nul_line = 0;
    const bool text = read_document_text(file, t.text, nul_line);
    // A NUL byte is no text: the scan, with the text read up to it, reports
    // it where it stands, line and field.
    if (!text)
        t.text += '\0';
    const char sep = format == FORMAT_TSV ? '\t' : guess_separator(t.text);
    t.decimal_comma = sep != ',';
    scan_csv(t.text, sep, static_cast<size_t>(MAX_ROWS) + 1, t.scan);
    if (t.scan.error) {
        out.error = TableNote{t.scan.error_line, t.scan.error_field, t.scan.error};
        return out;
    }
    Reader reader{t, out};
    out.read = reader.read();
    if (out.read && !text) {             // the scan stopped before the NUL byte: still no text
        out.read = false;
        out.error = TableNote{nul_line, 1, "a NUL byte in the text"};
    }
    if (out.read)
        settle_layout_and_kind();
    return out;
}
