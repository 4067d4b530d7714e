// Building and drawing whole charts: a typical table in every layout, kind
// and 3d setting, and the largest table as grouped bars on 1024 x 768.
#include <benchmark/benchmark.h>

#include <string>

#include "chart/render/redraw.h"
#include "chart/render/render_testing.h"
#include "chart/render/series.h"

namespace {
void fill_numbers(int ncols, int nrows)
{
    std::vector<const char*> cols;
    static char names[100][8];
    for (int c = 0; c < ncols; ++c) {
        std::snprintf(names[c], sizeof names[c], "C%d", c);
        cols.push_back(names[c]);
    }
    std::vector<std::vector<float>> rows(static_cast<size_t>(nrows), std::vector<float>(static_cast<size_t>(ncols)));
    for (int r = 0; r < nrows; ++r)
        for (int c = 0; c < ncols; ++c) rows[r][c] = static_cast<float>(((r * 37 + c * 101) % 97) - 20) / 4;
    fill_table(cols, rows);
}

void open_display(const char* mode)
{
    static std::string current;
    if (current != mode) {
        if (!current.empty()) graphics_term();
        if (!open_test_display(mode)) return;
        current = mode;
    }
    const DisplayMode* m = display_mode;
    set_geometry_for_display(m ? m->pixel_height / m->pixel_width : 1.0);
}

void BM_TypicalChart(benchmark::State& state)
{
    open_display("VGA12");
    fill_numbers(5, 20);
    doc.layout = static_cast<int16_t>(state.range(0));
    doc.chart_kind = static_cast<int16_t>(state.range(1));
    doc.threed = static_cast<int16_t>(state.range(2));
    doc.xscale = doc.yscale = 1;
    doc.yonx = doc.mean = 1;
    std::strcpy(doc.title[0], "Typical chart");
    std::strcpy(doc.titlev, "Value");
    if (doc.layout == LAYOUT_XY) set_pairs({{0, 1, -1.0f}, {2, 3, -1.0f}, {0, 4, 3.0f}});
    for (auto _ : state) {
        build_series();
        redraw_chart();
    }
    state.SetLabel(std::string(layout_names[doc.layout]) + " " + kind_letters[doc.chart_kind] +
                   (doc.threed ? " 3d" : ""));
    free_series_list();
}
BENCHMARK(BM_TypicalChart)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_LargestTableBars(benchmark::State& state)
{
    open_display("8514A");
    fill_numbers(100, 2000);
    doc.layout = LAYOUT_GRC;
    doc.chart_kind = KIND_BAR;
    doc.threed = static_cast<int16_t>(state.range(0));
    for (auto _ : state) {
        build_series();
        redraw_chart();
    }
    state.counters["points"] = 200000;
    free_series_list();
}
BENCHMARK(BM_LargestTableBars)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The largest table redrawn with its series built once, on the screen the
// program opens by default: line graph and 3d bars, the redraws that the
// line drawing's fast path is measured on.
void BM_LargestTableRedraw(benchmark::State& state)
{
    open_display("VGA12");
    fill_numbers(100, 2000);
    doc.layout = static_cast<int16_t>(state.range(2));
    doc.chart_kind = static_cast<int16_t>(state.range(0));
    doc.threed = static_cast<int16_t>(state.range(1));
    build_series();
    for (auto _ : state) redraw_chart();
    state.SetLabel(std::string(layout_names[doc.layout]) + " " + kind_letters[doc.chart_kind] +
                   (doc.threed ? " 3d" : ""));
    free_series_list();
}
BENCHMARK(BM_LargestTableRedraw)
    ->Args({KIND_LINE, 0, LAYOUT_GRC})
    ->Args({KIND_LINE, 0, LAYOUT_GR})
    ->Args({KIND_LINE, 1, LAYOUT_GRC})
    ->Args({KIND_BAR, 1, LAYOUT_GRC})
    ->Unit(benchmark::kMillisecond);
}  // namespace

namespace {
// Grouped bars of 100 columns by n rows: the cost grows with the points.
void BM_GroupedBarsByRows(benchmark::State& state)
{
    open_display("8514A");
    fill_numbers(100, static_cast<int>(state.range(0)));
    doc.layout = LAYOUT_GRC;
    doc.chart_kind = KIND_BAR;
    for (auto _ : state) {
        build_series();
        redraw_chart();
    }
    state.SetComplexityN(state.range(0) * 100);
    free_series_list();
}
BENCHMARK(BM_GroupedBarsByRows)->RangeMultiplier(2)->Range(250, 2000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}  // namespace
