// The memo of columns known to hold one colour (one run of rows a column).
#include "platform/graphics/column_memo.h"

#include <vector>

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/raster.h"

bool columns_remembered = false;

namespace {

struct KnownRun {
    int lo = 1, hi = 0;  // rows lo..hi hold colour; none when lo > hi
    uint8_t colour = 0;
};
std::vector<KnownRun> known;  // one a column while remembering
// Columns first_known..last_known may hold runs (none when first > last),
// and all of them are of colour one_colour when it is 0..255. Most drawing
// then needs no look at the columns at all.
int first_known = 1, last_known = 0;
int one_colour = -1;

void forget_all()
{
    known.assign(known.size(), KnownRun{});
    first_known = 1;
    last_known = 0;
    one_colour = -1;
}

void now_known(int x, int lo, int hi, uint8_t colour)
{
    if (first_known > last_known) {
        first_known = last_known = x;
        one_colour = colour;
    } else {
        first_known = x < first_known ? x : first_known;
        last_known = x > last_known ? x : last_known;
        if (one_colour != colour)
            one_colour = 256;  // more than one
    }
    known[x] = {lo, hi, colour};
}

// Rows y1..y2 of the column at p (row y1) set to colour; those that hold it
// already stay clean in the cache.
void write_rows(uint8_t* p, long width, int count, uint8_t colour)
{
    for (int i = 0; i < count; ++i, p += width)
        if (*p != colour)
            *p = colour;
}

}  // namespace

void remember_columns(bool on)
{
    known.assign(on ? static_cast<size_t>(framebuffer.width) : 0, KnownRun{});
    forget_all();
    columns_remembered = on && !known.empty();
}

void forget_columns()
{
    if (columns_remembered)
        forget_all();
}

void draw_column_run(int x, int y1, int y2, uint8_t colour)
{
    const long width = framebuffer.width;
    if (!columns_remembered || static_cast<size_t>(x) >= known.size()) {
        write_rows(pixel_address(x, y1), width, y2 - y1 + 1, colour);
        return;
    }
    KnownRun& k = known[x];
    if (k.lo <= k.hi && k.colour == colour && y1 <= k.hi + 1 && y2 >= k.lo - 1) {
        // Touching or overlapping what is known: only the rows beyond it.
        if (y1 < k.lo)
            write_rows(pixel_address(x, y1), width, k.lo - y1, colour);
        if (y2 > k.hi)
            write_rows(pixel_address(x, k.hi + 1), width, y2 - k.hi, colour);
        k.lo = y1 < k.lo ? y1 : k.lo;
        k.hi = y2 > k.hi ? y2 : k.hi;
        return;
    }
    write_rows(pixel_address(x, y1), width, y2 - y1 + 1, colour);
    now_known(x, y1, y2, colour);
}

void columns_may_change(int x1, int x2, int y1, int y2, uint8_t colour, bool xor_mode)
{
    if (!columns_remembered || (!xor_mode && colour == one_colour))
        return;
    x1 = x1 < first_known ? first_known : x1;
    x2 = x2 > last_known ? last_known : x2;
    for (int x = x1; x <= x2; ++x) {
        KnownRun& k = known[x];
        if (k.lo <= k.hi && y1 <= k.hi && y2 >= k.lo && (xor_mode || k.colour != colour))
            k = KnownRun{};
    }
}
