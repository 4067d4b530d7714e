// The program-wide chart document and its operations.
#include "chart/document/document.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "chart/document/memory.h"

// Holds the shared doc and manages the heap blocks it owns. An append grows its list by one
// element before counting it; a reset frees through the pointers, not the counts.
const char* const layout_names[5] = {"GRC", "GCR", "GR", "GC", "XY"};
const char kind_letters[] = "VSL";

ChartDocument doc;

void reset_document()
{
    for (auto& t : doc.table.column_titles) std::free(t);
    for (auto& r : doc.table.rows) std::free(r);
    for (auto& t : doc.table.row_titles) std::free(t);
    std::free(doc.float_titles);
    std::free(doc.xy_pairs);
    // The fresh value nulls the freed pointers, so a second reset frees nothing twice.
    doc = ChartDocument{};
}

void clear_for_reading()
{
    doc.title[0][0] = doc.title[1][0] = '\0';
    doc.titlec[0] = doc.titlev[0] = doc.titleg[0] = '\0';
    doc.nfloat_titles = 0;
    doc.kept_texts.clear();
    doc.table.nrows = 0;
    doc.table.ncols = 0;
    doc.layout = LAYOUT_NOT_SET;
    doc.chart_kind = KIND_NOT_SET;
}

void keep_original_text(std::string place, std::string_view drawn, std::string original)
{
    if (utf8_of_document_text(drawn) != original)
        doc.kept_texts.push_back(KeptText{std::move(place), std::string(drawn), std::move(original)});
}

bool append_column(const char* title)
{
    DataTable& t = doc.table;
    if (t.ncols >= MAX_COLUMNS)
        return false;
    char*& slot = t.column_titles[t.ncols];
    if (title != nullptr)
        set_owned_title(slot, title);
    else
        clear_title(slot);
    ++t.ncols;
    return true;
}

bool append_row(const float* values, int count, const char* title)
{
    DataTable& t = doc.table;
    if (t.nrows >= MAX_ROWS || t.ncols <= 0)
        return false;
    auto* row = static_cast<float*>(allocate(static_cast<size_t>(t.ncols) * sizeof(float)));
    if (count > t.ncols)
        count = t.ncols;
    std::memcpy(row, values, static_cast<size_t>(count) * sizeof(float));
    for (int i = count; i < t.ncols; ++i)
        row[i] = MISSING_VALUE;
    if (t.nrows < MAX_ROW_TITLES) {
        char*& slot = t.row_titles[t.nrows];
        if (title != nullptr)
            set_owned_title(slot, title);
        else
            clear_title(slot);
    }
    std::free(t.rows[t.nrows]);
    t.rows[t.nrows++] = row;
    return true;
}

void set_owned_title(char*& slot, const char* text)
{
    size_t length = strnlen(text, TITLE_CHARS);
    // The text must not lie inside slot, whose old block may move before the copy; 100 characters
    // take 81 bytes.
    char* stored = static_cast<char*>(reallocate(slot, length + 1));
    std::memcpy(stored, text, length);
    stored[length] = '\0';
    slot = stored;
}

void clear_title(char*& slot)
{
    std::free(slot);
    slot = nullptr;
}

namespace {

// Makes room for exactly count floating titles (none: the list released).
void resize_float_titles(int count)
{
    if (count == 0) {
        std::free(doc.float_titles);
        doc.float_titles = nullptr;
        return;
    }
    doc.float_titles = static_cast<FloatTitle*>(
        reallocate(doc.float_titles, static_cast<size_t>(count) * sizeof(FloatTitle)));
}

// The layout that X turns each layout into.
const int16_t exchanged_layout[] = {
    LAYOUT_GCR,  // GRC
    LAYOUT_GRC,  // GCR
    LAYOUT_GC,   // GR
    LAYOUT_GR,   // GC
    LAYOUT_XY,   // XY: the pairs change instead
};

}  // namespace

bool add_float_title(const FloatTitle& title)
{
    if (doc.nfloat_titles >= MAX_LIST_ENTRIES)
        return false;
    resize_float_titles(doc.nfloat_titles + 1);
    doc.float_titles[doc.nfloat_titles++] = title;
    return true;
}

void remove_float_title(int i)
{
    if (i < 0 || i >= doc.nfloat_titles)
        return;
    int after = doc.nfloat_titles - i - 1;
    std::memmove(&doc.float_titles[i], &doc.float_titles[i + 1],
                 static_cast<size_t>(after) * sizeof(FloatTitle));
    --doc.nfloat_titles;
    resize_float_titles(doc.nfloat_titles);
}

bool add_xy_pair(const XyPair& pair)
{
    if (doc.npairs >= MAX_LIST_ENTRIES)
        return false;
    doc.xy_pairs = static_cast<XyPair*>(
        reallocate(doc.xy_pairs, (static_cast<size_t>(doc.npairs) + 1) * sizeof(XyPair)));
    doc.xy_pairs[doc.npairs++] = pair;
    return true;
}

void clear_xy_pairs() { doc.npairs = 0; }

void give_default_xy_pair()
{
    if (doc.layout == LAYOUT_XY && doc.npairs == 0)
        add_xy_pair(XyPair{0, 1, -1.0f});
}

void settle_layout_and_kind()
{
    give_default_xy_pair();
    if (doc.layout == LAYOUT_NOT_SET)
        doc.layout = LAYOUT_GRC;
    if (doc.chart_kind == KIND_NOT_SET)
        doc.chart_kind = KIND_BAR;
}

void exchange_rows_and_columns()
{
    if (doc.layout < LAYOUT_GRC || doc.layout > LAYOUT_XY)
        return;
    doc.layout = exchanged_layout[doc.layout];
    if (doc.layout == LAYOUT_XY)
        for (int i = 0; i < doc.npairs; ++i)
            std::swap(doc.xy_pairs[i].xcol, doc.xy_pairs[i].ycol);
}
