// The plot geometry: the plot box worked out from the screen, and the clip
// box around it.
#include "chart/screen/geometry.h"

#include <cmath>

// Holds the shared plot geometry and the two calculations behind it: compute_plot_box derives the
// plot area from the screen, and grow_by_cell widens a box by one cell. Neither touches the
// globals; callers store the results.
GBox plot_box;
GBox clip_box;
float aspect = 1.0f;

GBox compute_plot_box(const GBox& display, float aspect)
{
    double w_screen = display.x2 - display.x1 + 1;
    double h_screen = display.y2 - display.y1 + 1;
    GBox box;
    box.x1 = static_cast<int16_t>(display.x1 + std::ceil(w_screen * 0.1 / 1.2));
    box.y1 = static_cast<int16_t>(display.y1 + std::ceil(h_screen * 0.1 / 0.8));
    box.x2 = static_cast<int16_t>(display.x1 + std::floor(w_screen * 1.1 / 1.2));
    box.y2 = static_cast<int16_t>(display.y1 + std::floor(h_screen * 0.7 / 0.8));

    double t = 0.6 / static_cast<double>(aspect);
    double w = box.x2 - box.x1 + 1;
    double h = box.y2 - box.y1 + 1;
    // On 640 x 480 with aspect 1 the box is first 533 x 361; 361 / 533 is above 0.6, so y2 becomes
    // 60 + 319 = 379.
    if (h / w > t)
        box.y2 = static_cast<int16_t>(box.y1 + static_cast<int>(t * w));
    else
        box.x2 = static_cast<int16_t>(box.x1 + static_cast<int>(h / t));
    return box;
}

GBox grow_by_cell(const GBox& box, const GBox& cell)
{
    int cw = cell.x2 - cell.x1 + 1;
    int ch = cell.y2 - cell.y1 + 1;
    return GBox{static_cast<int16_t>(box.x1 - cw), static_cast<int16_t>(box.y1 - ch),
                static_cast<int16_t>(box.x2 + cw), static_cast<int16_t>(box.y2 + ch)};
}
