// The whole-chart redraw: everything painted again from the document and the
// series, in a fixed order, with the main menu put back on top.
#include "chart/render/redraw.h"

#include "chart/document/document.h"
#include "chart/render/axes.h"
#include "chart/render/key.h"
#include "chart/render/series_drawing.h"
#include "chart/render/titles.h"
#include "chart/shell/window.h"

const SeriesDrawer series_drawers[3] = {draw_bar_series, draw_scatter_series, draw_line_series};

void redraw_chart()
{
    const bool menu_open = main_menu_window.is_open != 0;
    if (menu_open) close_window(main_menu_window);
    close_window(key_window);
    fill_box(colour_table[0], MODE_REPLACE, -1, display_box);
    if (series_list) draw_axes();
    const int kind = doc.chart_kind >= 0 && doc.chart_kind <= 2 ? doc.chart_kind : static_cast<int>(KIND_BAR);
    for (const SeriesNode* n = series_list; n; n = n->next) series_drawers[kind](n->series);
    if (series_list) draw_titles();
    draw_key();
    if (menu_open) open_window(main_menu_window);
}
