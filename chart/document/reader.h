// The data file reader: keyword lines and data lines into the document.
#pragma once

#include <cstdio>

// Reads the whole file into doc, builds the series, applies the file's ranges
// and draws the chart. Never returns on an error (the fatal-error exit).
void read_data_file(FILE* file);
