// Speed of the graphics layer on a 1024 x 768 screen (FG_DISPLAY=8514A):
// clearing it against a plain memset of the same bytes, clipped lines,
// strings, a flood fill of the whole screen, a full-screen save and restore.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"

namespace {

// Measures drawing calls on one shared in-memory screen, which the first benchmark to run opens
// and the later ones reuse. Each benchmark calls this function before its loop, since the drawing
// calls and the framebuffer size depend on it. Pixels left by one benchmark stay for the next, so
// a benchmark that needs a known background paints it itself. A failed start aborts the program,
// as no figure would mean anything without a screen.
void open_screen()
{
    static bool open = false;
    if (!open) {
        graphics_headless(true);
        setenv("FG_DISPLAY", "8514A", 1);
        if (!graphics_init())
            std::abort();
        open = true;
    }
}

void BM_ClearScreen(benchmark::State& state)
{
    open_screen();
    int colour = 0;
    for (auto _ : state) {
        fill_box(colour, MODE_REPLACE, -1, display_box);
        // Colours 0 and 1 take turns, so each clear changes the pixels the previous one wrote.
        colour ^= 1;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * framebuffer.pixels.size());
}
BENCHMARK(BM_ClearScreen);

void BM_MemsetSameBytes(benchmark::State& state)
{
    open_screen();
    int colour = 0;
    for (auto _ : state) {
        std::memset(framebuffer.pixels.data(), colour, framebuffer.pixels.size());
        colour ^= 1;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * framebuffer.pixels.size());
}
BENCHMARK(BM_MemsetSameBytes);

void BM_TenThousandClippedLines(benchmark::State& state)
{
    open_screen();
    // The fixed seed gives the same lines on every run, so timings can be compared.
    std::mt19937 rng(1);
    // The range reaches far beyond the clip box of 100 to 900 by 100 to 700, so lines fall inside,
    // across and outside it.
    std::uniform_int_distribution<int> coord(-2000, 3000);
    std::vector<GBox> lines(10000);
    for (GBox& l : lines)
        l = {int16_t(coord(rng)), int16_t(coord(rng)), int16_t(coord(rng)), int16_t(coord(rng))};
    const GBox clip{100, 100, 900, 700};
    for (auto _ : state) {
        // Restarting at 0 gives line i the type i % 10 in every iteration, so all iterations do
        // equal work.
        int type = 0;
        for (const GBox& l : lines)
            draw_line_clipped(7, MODE_REPLACE, -1, type++ % 10, l, clip);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_TenThousandClippedLines);

void BM_ThousandStrings(benchmark::State& state)
{
    open_screen();
    std::mt19937 rng(2);
    std::uniform_int_distribution<int> x(-100, 1100), y(-100, 860);
    struct Text {
        int x, y, rotation;
    };
    // Rotations cycle through 0 to 3, giving 250 strings each; start points may lie off the
    // screen.
    std::vector<Text> texts(1000);
    int r = 0;
    for (Text& t : texts)
        t = {x(rng), y(rng), r++ % 4};
    for (auto _ : state) {
        for (const Text& t : texts)
            draw_string(7, MODE_REPLACE, -1, t.rotation, t.x, t.y, "Sales 1991 (x 1000)", display_box);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_ThousandStrings);

void BM_FloodFillWholeScreen(benchmark::State& state)
{
    open_screen();
    const bool same = state.range(0) != 0;  // fill colour = boundary colour
    fill_box(0, MODE_REPLACE, -1, display_box);
    int colour = 1;
    for (auto _ : state) {
        // Filling with the boundary colour 7 leaves a screen that is all boundary, so it must be
        // cleared again before the next fill, with the clock stopped.
        if (same) {
            state.PauseTiming();
            fill_box(0, MODE_REPLACE, -1, display_box);
            state.ResumeTiming();
            flood_fill(512, 384, 7, 7);
        } else {
            // Here colours 1 and 2 alternate and neither is the boundary 7, so each fill can
            // spread over the last one without a clear in between.
            flood_fill(512, 384, colour, 7);
            colour = colour == 1 ? 2 : 1;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * framebuffer.pixels.size());
}
BENCHMARK(BM_FloodFillWholeScreen)->Arg(0)->Arg(1);

void BM_SaveAndRestoreFullScreen(benchmark::State& state)
{
    open_screen();
    for (auto _ : state) {
        SavedBox* saved = fg_save(display_box);
        restore_box(saved);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * framebuffer.pixels.size());
}
BENCHMARK(BM_SaveAndRestoreFullScreen);

}  // namespace
