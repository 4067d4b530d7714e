// The whole-chart redraw.
#pragma once

void redraw_chart();
