// The key: what each shade stands for, in a framed window placed by keypos.
#include "chart/render/key.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "chart/document/document.h"
#include "chart/document/memory.h"
#include "chart/render/markers.h"
#include "chart/render/shades.h"
#include "chart/screen/geometry.h"

// Builds the chart's key as text in a window and draws a sample of each shade beside its entry.
// build_key composes the text, which also sets the number of entries, and from that derives the
// window's size and place; draw_key then opens the window and paints the swatches over it. The two
// share the window, text and count held here, so build_key must run before draw_key, and again
// when titles, layout or keypos change.
ScreenWindow key_window;
int16_t key_col = 10, key_row = 15;
char* key_text = nullptr;
int16_t key_count = 0;

namespace {
// key_length leaves out the terminating zero; key_room is the allocated size and stays at least
// key_length + 1 once something is appended.
size_t key_length = 0, key_room = 0;

void append(const char* s, size_t n)
{
    if (key_length + n + 1 > key_room) {
        // Grows to twice the old size plus 64, so the first append gets 64 bytes and the next
        // growth at least 192. The block may move, so no pointer into key_text may be kept across
        // an append.
        const size_t room = std::max(key_length + n + 1, key_room * 2 + 64);
        key_text = static_cast<char*>(reallocate(key_text, room));
        key_room = room;
    }
    std::memcpy(key_text + key_length, s, n);
    key_length += n;
    key_text[key_length] = '\0';
}

void append(const char* s) { append(s, std::strlen(s)); }

const char* stripped(const char* t)
{
    while (*t == ' ' || *t == '\t' || *t == '\n' || *t == '\r' || *t == '\v' || *t == '\f') ++t;
    return t;
}

// A title entry: one blank when absent, else the title without its leading
// white space. Returns its width before stripping (1 when absent).
int append_title(const char* t)
{
    if (!t) {
        append(" ");
        return 1;
    }
    append(stripped(t));
    return static_cast<int>(std::strlen(t));
}

const char* column_title(int c)
{
    // A column beyond the table or beyond the stored titles gives null, which append_title turns
    // into a blank.
    return c >= 0 && c < doc.table.ncols && c < MAX_COLUMNS ? doc.table.column_titles[c] : nullptr;
}

// Composes key_text and key_count; returns the width W in cells.
int compose_key()
{
    key_length = 0;
    // Makes key_text a valid empty string; memory from an earlier key is reused.
    append("");
    const int layout = doc.layout;
    if (layout == LAYOUT_GRC || layout == LAYOUT_GCR) {
        const bool by_column = layout == LAYOUT_GRC;
        const char* heading = by_column ? doc.titleg : doc.titlec;
        key_count = by_column ? doc.table.ncols : doc.table.nrows;
        int widest = static_cast<int>(std::strlen(stripped(heading)));
        append("    ");
        append(stripped(heading));
        append("\n    ");
        // Only stored titles are read, but key_count keeps the full number, so the window's height
        // and the swatches still cover entries without a title.
        const int written = by_column ? std::min<int>(key_count, MAX_COLUMNS) : std::min<int>(key_count, MAX_ROW_TITLES);
        // Each title is followed by two line ends, so entries lie two text lines apart, matching
        // the 2 * ch step in draw_key. The four blanks leave room for the swatch.
        for (int k = 0; k < written; ++k) {
            const char* t = by_column ? doc.table.column_titles[k] : doc.table.row_titles[k];
            widest = std::max(widest, append_title(t));
            append("\n\n    ");
        }
        return 6 + widest;
    }
    // A single x-y pair gets no key and falls through to the text below.
    if (layout == LAYOUT_XY && doc.npairs >= 2) {
        key_count = doc.npairs;
        int widest = 0;
        append(" \n    ");
        for (int i = 0; i < doc.npairs; ++i) {
            const int wy = append_title(column_title(doc.xy_pairs[i].ycol));
            append(" v. ");
            const int wx = append_title(column_title(doc.xy_pairs[i].xcol));
            widest = std::max(widest, wy + wx);
            append("\n\n    ");
        }
        // Four cells of indent, four for " v. " and three to spare, besides the two titles.
        return 11 + widest;
    }
    key_count = 0;
    append("No key ");
    return 8;
}

int truncated(double v) { return static_cast<int>(v); }
}  // namespace

void build_key()
{
    close_window(key_window);
    // Must come before the places are worked out, since it sets key_count.
    const int width = compose_key();
    const int cw = char_box.x2 - char_box.x1 + 1;
    const int ch = char_box.y2 - char_box.y1 + 1;
    const double k2 = 2.0 * key_count;
    const int left = truncated(static_cast<double>(plot_box.x1) / cw + 4);
    const int right = truncated(static_cast<double>(plot_box.x2) / cw - width - 4);
    // Rows count upward and name the window's lowest line, so its height of k2 + 1 is taken off.
    // With 16-pixel cells, y2 = 380 and three entries: 23.75 - 6 - 1, truncated to 16.
    const int top = truncated(static_cast<double>(plot_box.y2) / ch - k2 - 1);
    const int bottom = truncated(static_cast<double>(plot_box.y1) / ch - 1);
    struct Place {
        int col, row;
    };
    // In the order of keypos 1 to 5; the last lies 40% across and 70% up the plot.
    const Place places[5] = {
        {left, top},
        {right, top},
        {left, bottom},
        {right, bottom},
        {truncated((0.6 * plot_box.x1 + 0.4 * plot_box.x2) / cw),
         truncated((0.3 * plot_box.y1 + 0.7 * plot_box.y2) / ch - k2 - 1)},
    };
    // Any other keypos keeps the current column and row.
    if (doc.keypos >= 1 && doc.keypos <= 5) {
        key_col = static_cast<int16_t>(places[doc.keypos - 1].col);
        key_row = static_cast<int16_t>(places[doc.keypos - 1].row);
    }
    set_window_geometry(key_window, key_col, key_row, width, 2 * key_count + 1, key_text);
    key_window.save_under = 0;
}

void draw_key()
{
    if (!doc.key) return;
    open_window(key_window);
    const int cw = char_box.x2 - char_box.x1 + 1;
    const int ch = char_box.y2 - char_box.y1 + 1;
    for (int i = 0; i < key_count; ++i) {
        // The lower edge of the text line holding entry i, as the heading takes the first line.
        // With 16-pixel cells and a top at 300, the swatches lie at 268, 236 and so on.
        const int y = key_window.box.y2 - 2 * ch * (i + 1);
        if (y + ch < display_box.y1) break;   // the rest lie below the screen
        // A shade set for the whole chart applies to every entry; otherwise the first entry takes
        // shade 3, the next 4.
        draw_key_swatch(key_window.box.x1 + cw, y, doc.shade != 0 ? doc.shade : i + 3);
    }
}

void draw_key_swatch(int x, int y, int shade)
{
    const int cw = char_box.x2 - char_box.x1 + 1;
    const int ch = char_box.y2 - char_box.y1 + 1;
    const int lo = truncated(y - ch / 2.0);
    const int hi = truncated(y + ch / 2.0);
    // The corners serve two purposes: a filled box for bars, or the two ends of a line slanting up
    // to the right.
    GBox line{static_cast<int16_t>(x), static_cast<int16_t>(lo), static_cast<int16_t>(x + 2 * cw),
              static_cast<int16_t>(hi)};
    switch (doc.chart_kind) {
    case KIND_BAR:
        fill_shaded_box(line, shade);
        break;
    case KIND_SCATTER:
        draw_marker(x + cw, y + ch, shade);
        // The line is added to the marker only in the x-y layout, and only when at least one of
        // the three switches is on.
        if (doc.layout == LAYOUT_XY && (doc.mean || doc.yonx || doc.xony)) draw_shaded_line(line, shade);
        break;
    case KIND_LINE:
        draw_shaded_line(line, shade);
        break;
    default:
        break;
    }
}
