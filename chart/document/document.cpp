// The program-wide chart document and its start values.
#include "chart/document/document.h"

#include <cstdlib>
#include <cstring>

const char* const layout_names[5] = {"GRC", "GCR", "GR", "GC", "XY"};
const char kind_letters[] = "VSL";

ChartDocument doc;

void reset_document()
{
    for (auto& t : doc.table.column_titles) { std::free(t); t = nullptr; }
    for (auto& r : doc.table.rows) { std::free(r); r = nullptr; }
    for (auto& t : doc.table.row_titles) { std::free(t); t = nullptr; }
    std::free(doc.float_titles);
    std::free(doc.xy_pairs);
    std::memset(&doc, 0, sizeof doc);

    doc.layout = LAYOUT_NOT_SET;
    doc.chart_kind = KIND_NOT_SET;
    doc.threed = 0;
    doc.xaxis = doc.yaxis = 1;
    doc.xticks = doc.yticks = 1;
    doc.xscale = doc.yscale = 0;
    doc.xtitles = 1;
    doc.mainxtitle = doc.ytitle = doc.maintitle = doc.floattitles = 1;
    doc.key = 1;
    doc.yonx = doc.xony = doc.mean = 0;
    doc.keypos = 2;
    doc.shade = 0;
    doc.utf8_text = true;
    doc.byte_order_mark = false;
}

namespace {
// Start values hold before main runs, so every user of doc sees them.
struct StartValues {
    StartValues() { reset_document(); }
} start_values;
}
