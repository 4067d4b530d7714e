// Test helpers for the renderer: a document filled from tables and the
// screen geometry display start-up gives a 640 x 480 screen.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "chart/document/document.h"
#include "chart/document/document_testing.h"
#include "chart/screen/geometry.h"
#include "platform/graphics/graphics.h"

constexpr float M = MISSING_VALUE;

// A fresh document with columns titled by cols (null: no title) and the
// given rows; row titles "R0", "R1", ... for the first 100 rows.
inline void fill_table(std::vector<const char*> cols, const std::vector<std::vector<float>>& rows,
                       bool row_titles = true)
{
    reset_document();
    doc.layout = LAYOUT_GRC;
    doc.chart_kind = KIND_BAR;
    doc.table.ncols = static_cast<int16_t>(cols.size());
    for (size_t c = 0; c < cols.size(); ++c) doc.table.column_titles[c] = heap_text(cols[c]);
    doc.table.nrows = static_cast<int16_t>(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        auto* cells = static_cast<float*>(std::malloc(sizeof(float) * (cols.empty() ? 1 : cols.size())));
        for (size_t c = 0; c < cols.size(); ++c) cells[c] = c < rows[r].size() ? rows[r][c] : M;
        doc.table.rows[r] = cells;
        if (row_titles && r < MAX_ROW_TITLES) {
            char t[16];
            std::snprintf(t, sizeof t, "R%zu", r);
            doc.table.row_titles[r] = heap_text(t);
        }
    }
}

inline void set_pairs(std::initializer_list<XyPair> pairs)
{
    std::free(doc.xy_pairs);
    doc.npairs = static_cast<int16_t>(pairs.size());
    doc.xy_pairs = static_cast<XyPair*>(std::malloc(sizeof(XyPair) * (pairs.size() + 1)));
    int i = 0;
    for (const XyPair& p : pairs) doc.xy_pairs[i++] = p;
    doc.layout = LAYOUT_XY;
}

inline GBox box_of(int x1, int y1, int x2, int y2)
{
    return GBox{static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2), static_cast<int16_t>(y2)};
}

// plot_box and clip_box as display start-up sets them for 640 x 480 with
// square pixels and 8 x 16 cells.
inline void set_vga_geometry()
{
    plot_box = GBox{54, 60, 586, 379};
    clip_box = GBox{46, 44, 594, 395};
    aspect = 1.0f;
}

// plot_box and clip_box as display start-up works them out for the open
// display (used for modes other than 640 x 480).
inline void set_geometry_for_display(double pixel_aspect)
{
    aspect = static_cast<float>(pixel_aspect);
    plot_box = compute_plot_box(display_box, aspect);
    clip_box = grow_by_cell(plot_box, char_box);
}

// Opens the offscreen display of the named mode for a test or benchmark.
inline bool open_test_display(const char* mode)
{
    setenv("FG_DISPLAY", mode, 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    return graphics_init() != 0;
}
