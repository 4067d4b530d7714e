// Putting the chart on the screen from the shell: loading the data file, and
// redrawing with the main menu kept on top.
#pragma once

#include <cstdio>

#include "chart/document/csv_reader.h"

// Reads the data file (or, as format says, a table) into the document,
// builds the series, applies the file's ranges and draws the chart (when the
// screen is next seen or read). An error in the file ends the program
// through the fatal-error exit with the reader's message after the file's
// name and the line ("name:3: ...", for a table also the field:
// "name:3:2: ..."); a table's warnings go to standard error the same way.
void load_chart(FILE* file, const char* name, TableFormat format = FORMAT_DATA_FILE);
// Redraws the chart (when the screen is next seen or read); the main menu,
// when open, is drawn again over it.
void show_chart();
