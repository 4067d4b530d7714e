// The chart key: its text, placement and swatches.
#pragma once

#include "chart/shell/window.h"

extern ScreenWindow key_window;

void build_key();
void draw_key();
