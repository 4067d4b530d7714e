// Fuzz target for chart drawing: any bytes as a data file, read, built and
// drawn whole on an offscreen display. Ranges, increments, pairs, rotations
// and titles from the file reach every drawing operation unchecked; each
// input must draw without a crash and in bounded time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "chart/document/document.h"
#include "chart/document/reader.h"
#include "chart/render/redraw.h"
#include "chart/render/series.h"
#include "chart/render/settle.h"
#include "chart/screen/geometry.h"
#include "fuzz/fuzz_file.h"
#include "platform/graphics/graphics.h"

namespace {

bool open_display()
{
    setenv("FG_DISPLAY", "VGA12", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (!graphics_init()) return false;
    aspect = 1.0f;
    plot_box = compute_plot_box(display_box, aspect);
    clip_box = grow_by_cell(plot_box, char_box);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool open = open_display();
    if (!open) return 0;
    free_series_list();
    reset_document();
    FILE* f = open_fuzz_input(data, size);
    if (f == nullptr) return 0;
    GivenValues given;
    if (parse_data_file(f, given) == nullptr) {
        settle_chart(given);
        for (int16_t kind = 0; kind < 3; ++kind) {
            doc.chart_kind = kind;
            redraw_chart();
        }
        doc.threed = toggled(doc.threed);
        redraw_chart();
    }
    std::fclose(f);
    return 0;
}
