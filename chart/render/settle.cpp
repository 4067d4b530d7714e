// Settling a document just read: the series built from it, then the ranges
// and increments the file gave put over the computed ones.
#include "chart/render/settle.h"

#include "chart/document/document.h"
#include "chart/render/scales.h"
#include "chart/render/series.h"

void settle_chart(const GivenValues& given)
{
    build_series();
    if (!is_missing(given.minx)) doc.minx = given.minx;
    if (!is_missing(given.maxx)) doc.maxx = given.maxx;
    if (!is_missing(given.miny)) doc.miny = given.miny;
    if (!is_missing(given.maxy)) doc.maxy = given.maxy;
    compute_factors();
    if (!is_missing(given.xinc)) doc.xinc = given.xinc;
    if (!is_missing(given.yinc)) doc.yinc = given.yinc;
}
