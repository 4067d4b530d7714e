// The program-wide chart document and its operations.
#include "chart/document/document.h"

#include <cstdlib>
#include <cstring>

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

bool add_xy_pair(const XyPair& pair)
{
    // The count is an int16_t, so one more pair would overflow it.
    if (doc.npairs >= INT16_MAX)
        return false;
    doc.xy_pairs = static_cast<XyPair*>(
        reallocate(doc.xy_pairs, (static_cast<size_t>(doc.npairs) + 1) * sizeof(XyPair)));
    doc.xy_pairs[doc.npairs++] = pair;
    return true;
}

bool add_float_title(const FloatTitle& title)
{
    if (doc.nfloat_titles >= INT16_MAX)
        return false;
    resize_float_titles(doc.nfloat_titles + 1);
    doc.float_titles[doc.nfloat_titles++] = title;
    return true;
}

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
