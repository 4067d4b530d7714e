// Display start-up: opens the graphics screen and fixes the plot geometry.
#pragma once

#include "chart/screen/geometry.h"

void start_display();
