// The screen geometry shared by the shell and the renderer.
#include "chart/shell/display.h"

GBox plot_box;
GBox clip_box;
float aspect = 1.0f;
