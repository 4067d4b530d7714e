// Placeholders for the menus and the title editor until they are built;
// removed with them.
#include <cstdio>

#include "chart/shell/menus.h"
#include "chart/shell/title_editor.h"

const char* data_file_name = "GRAPH.ME";

void axes_menu() {}
void titles_menu() {}
void regression_menu() {}
void data_menu() {}
void key_menu() {}
void files_menu() {}
void rescale_dialog() {}
void enter_xy_pairs() {}
void edit_titles_menu() {}
void edit_float_position(FloatTitle&, bool) {}
char* format_number(char* buffer, double value, int) { std::sprintf(buffer, "%g", value); return buffer; }
