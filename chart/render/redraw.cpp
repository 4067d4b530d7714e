// The whole-chart redraw: everything painted again from the document and the
// series, in a fixed order.
#include "chart/render/redraw.h"

#include "chart/document/document.h"
#include "chart/render/axes.h"
#include "chart/render/key.h"
#include "chart/render/series_drawing.h"
#include "chart/render/titles.h"
#include "chart/screen/window.h"
#include "platform/graphics/column_memo.h"

const SeriesDrawer series_drawers[3] = {draw_bar_series, draw_scatter_series, draw_line_series};

void redraw_chart()
{
    // Bars drawn over one another set the same columns again and again.
    const RememberedColumns columns;
    close_window(key_window);
    fill_box(colour_table[0], MODE_REPLACE, -1, display_box);
    if (series_list) draw_axes();
    const int kind = doc.chart_kind >= 0 && doc.chart_kind <= 2 ? doc.chart_kind : static_cast<int>(KIND_BAR);
    for (const SeriesNode* n = series_list; n; n = n->next) series_drawers[kind](n->series);
    if (series_list) draw_titles();
    draw_key();
}
