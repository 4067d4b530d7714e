// Display start-up: opens the graphics screen and fixes the plot geometry.
#pragma once

#include "platform/graphics/graphics.h"

extern GBox plot_box;   // where axes and data are drawn
extern GBox clip_box;   // plot_box grown by one character cell on each side
extern float aspect;    // pixel height / pixel width

void start_display();
