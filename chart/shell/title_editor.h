// The title editor: every title, the column and row titles, and the floating
// titles with their positions.
#pragma once

#include "chart/document/document.h"

void edit_titles_menu();
void edit_float_position(FloatTitle& title, bool is_new);
// Writes value with n significant digits into buffer and returns buffer.
char* format_number(char* buffer, double value, int digits);

// The Edit titles window's text.
extern const char* const edit_titles_menu_text;
// Room format_number needs at most: every float and any double up to 1e300.
constexpr int FORMAT_NUMBER_SIZE = 400;
