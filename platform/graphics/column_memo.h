// Rows of each screen column known to hold one colour, remembered while a
// chart is drawn: bars drawn over one another draw the same columns again and
// again, and a column's pixels each lie on a cache line of their own. A solid
// column drawn where the memo already knows the colour writes (and reads)
// only the rows it does not know. Every drawing operation tells the memo
// which pixels it may change; nothing else may write the framebuffer while
// the memo is on.
#pragma once

#include <cstdint>

// Starts (true) or stops remembering; either way what was known is dropped.
void remember_columns(bool on);

// Remembers columns until the end of the scope.
struct RememberedColumns {
    RememberedColumns() { remember_columns(true); }
    ~RememberedColumns() { remember_columns(false); }
    RememberedColumns(const RememberedColumns&) = delete;
    RememberedColumns& operator=(const RememberedColumns&) = delete;
};

// The drawing operations' side (the pixels are on the screen, rows y1 <= y2).
extern bool columns_remembered;
// Sets rows y1..y2 of column x to colour, writing only rows not known to
// hold it.
void draw_column_run(int x, int y1, int y2, uint8_t colour);
// The pixels of columns x1..x2, rows y1..y2, may be set to colour (to any
// colour when xor_mode).
void columns_may_change(int x1, int x2, int y1, int y2, uint8_t colour, bool xor_mode);
// Any pixel may have changed.
void forget_columns();
