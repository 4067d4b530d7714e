// Display start-up: opens the graphics screen and fixes the plot geometry.
#pragma once

#include "chart/screen/geometry.h"

void start_display();
// Places every menu window and gives it its text (start_display does this
// after the graphics screen is open; tests that draw menus call it).
void set_up_menu_windows();
