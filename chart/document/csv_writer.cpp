// The table writer: the header, the row titles and the values, quoted where
// the reader would otherwise take them for something else.
#include "chart/document/csv_writer.h"

#include <cstring>
#include <string>

#include "chart/document/document.h"
#include "chart/document/number_format.h"
#include "chart/document/writer.h"
#include "platform/files/replace_file.h"

namespace {

// A title goes in quotes when the reader would not read it back as this
// text unquoted: empty or blank, holding a quote, a line end or any of the
// separators the reader guesses from (outside quotes they would sway its
// guess), beginning like a number, or beginning with the bytes of a UTF-8
// byte-order mark, drawn (a file of code page 437 bytes could begin with
// them, and such a file may be written as UTF-8 and read back so) or as the
// file holds it (U+FEFF): the reader would skip them. held is the title as
// the file holds it (see TitleText), which is written.
void append_title(std::string& text, const char* drawn, const std::string& held)
{
    const char* title = held.c_str();
    const char* first = title;
    while (*first == ' ' || *first == '\t') ++first;
    const bool quote = *first == '\0' || std::strchr("0123456789+-.,", *first) != nullptr ||
                       std::strpbrk(title, "\"\r\n,;\t") != nullptr ||
                       std::strncmp(drawn, "\xEF\xBB\xBF", 3) == 0 || std::strncmp(title, "\xEF\xBB\xBF", 3) == 0;
    if (!quote) {
        text += title;
        return;
    }
    text += '"';
    for (const char* p = title; *p != '\0'; ++p) {
        if (*p == '"') text += '"';
        text += *p;
    }
    text += '"';
}

// The row titles get a column of their own unless the first column of
// values could stand first: a number in every row (else the reader would
// take that column for titles), and no title to keep.
bool needs_title_column()
{
    const DataTable& t = doc.table;
    if (doc.titleg[0] != '\0' || t.nrows == 0 || t.ncols == 0)
        return true;
    for (int r = 0; r < t.nrows; ++r) {
        if (is_missing(t.rows[r][0])) return true;
        if (r < MAX_ROW_TITLES && t.row_titles[r] != nullptr) return true;
    }
    return false;
}

}  // namespace

void format_table(std::string& text, TableFormat format)
{
    const char sep = format == FORMAT_TSV ? '\t' : ',';
    const DataTable& t = doc.table;
    const bool title_column = needs_title_column();
    text.clear();
    text.reserve(static_cast<size_t>(t.nrows) * static_cast<size_t>(t.ncols + 1) * 8);

    TitleText file_form;
    const auto title_at = [&](const char* title, const std::string& place) {
        append_title(text, title, file_form(title, place));
    };
    if (title_column) title_at(doc.titleg, "TITLEG");
    for (int c = 0; c < t.ncols; ++c) {
        if (c > 0 || title_column) text += sep;
        const char* title = t.column_titles[c];
        title_at(title != nullptr ? title : "", "COLUMN " + std::to_string(c));
    }
    text += '\n';
    for (int r = 0; r < t.nrows; ++r) {
        if (title_column) {
            const char* title = r < MAX_ROW_TITLES ? t.row_titles[r] : nullptr;
            if (title != nullptr) title_at(title, "ROW " + std::to_string(r));
        }
        for (int c = 0; c < t.ncols; ++c) {
            if (c > 0 || title_column) text += sep;
            const float v = t.rows[r][c];
            if (is_missing(v)) continue;
            char cell[VALUE_TEXT_SIZE];
            text.append(cell, static_cast<size_t>(format_value(cell, v)));
        }
        text += '\n';
    }
    encode_document_text(text);
}

int write_table_file(const char* name, TableFormat format)
{
    std::string text;
    format_table(text, format);
    return replace_file(name, text.data(), text.size());
}
