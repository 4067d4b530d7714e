// The windows of the main menu and of the menus under it, placed at start-up.
#pragma once

#include "chart/screen/window.h"

extern ScreenWindow main_menu_window, data_window, titles_window, key_menu_window,
    edit_titles_window, axes_window, regression_window, files_window;
