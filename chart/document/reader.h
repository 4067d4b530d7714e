// The data file reader: keyword lines and data lines into the document.
#pragma once

#include <cstdio>

// Reads the whole file into doc, builds the series, applies the file's ranges
// and draws the chart. Never returns on an error (the fatal-error exit).
void read_data_file(FILE* file);

// The ranges and increments the file gave (MINX, MAXX, MINY, MAXY, XINC,
// YINC); MISSING_VALUE for each one it did not give.
struct GivenValues {
    float minx, maxx, miny, maxy, xinc, yinc;
};

// The steps of read_data_file, for tests and the fuzzer.
// Fills doc from the file, then settles the layout, kind and XY pairs.
void parse_data_file(FILE* file, GivenValues& given);
// Builds the series, puts the given ranges in place, recomputes the factors,
// then puts the given increments in place.
void settle_chart(const GivenValues& given);

// Test seam: when set, an error in the file is handed to this function
// instead of ending the program; it must not return (it throws or jumps).
// The program never sets it.
extern void (*reader_error_hook)(const char* message);

// The reader's messages for the limits of the table.
constexpr const char* TOO_MANY_COLUMNS = "More than 100 columns";
constexpr const char* TOO_MANY_ROWS = "More than 2000 rows";
