// The title editor: every title, the column and row titles, and the floating
// titles with their positions.
#pragma once

#include "chart/document/document.h"

void edit_titles_menu();
void edit_float_position(FloatTitle& title, bool is_new);
// Writes value with n significant digits into buffer and returns buffer.
char* format_number(char* buffer, double value, int digits);
