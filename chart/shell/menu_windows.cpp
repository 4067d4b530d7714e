// The menu windows: one record each, geometry and text set by start_display.
#include "chart/shell/menu_windows.h"

ScreenWindow main_menu_window, data_window, titles_window, key_menu_window,
    edit_titles_window, axes_window, regression_window, files_window;
