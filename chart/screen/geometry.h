// The plot geometry shared by the renderer and the shell: where axes and data
// are drawn, the clip box around it and the pixel aspect.
#pragma once

#include "platform/graphics/graphics.h"

extern GBox plot_box;   // where axes and data are drawn
extern GBox clip_box;   // plot_box grown by one character cell on each side
extern float aspect;    // pixel height / pixel width

// The plot area of a screen whose pixels are aspect times as high as wide:
// a twelfth of the width left and right, an eighth of the height below and
// above, then cut at the top or the right so that it looks 0.6 times as high
// as wide.
GBox compute_plot_box(const GBox& display, float aspect);
// box grown by one character cell on every side.
GBox grow_by_cell(const GBox& box, const GBox& cell);
