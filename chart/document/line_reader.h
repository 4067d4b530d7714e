// Logical lines of a data file: blank lines skipped, backslash continuations
// joined, the length limit checked by the caller.
#pragma once

#include <cstdio>

#include "chart/document/document.h"
#include "chart/document/number_format.h"

// The longest logical line, line end not counted: the longest row the writer
// can write, 100 of the longest values with their commas and an 80-character
// row title after its colon.
constexpr int DATA_LINE_CHARS =
    MAX_COLUMNS * LONGEST_VALUE_CHARS + (MAX_COLUMNS - 1) + 1 + TITLE_CHARS;

// Room kept for one line, in bytes: anything longer than DATA_LINE_CHARS
// characters is refused, and a character of a UTF-8 file takes at most four
// bytes, so what lies beyond this is never needed, only noticed.
constexpr int LINE_KEEP = 4 * (DATA_LINE_CHARS + 1);

struct LogicalLine {
    char text[LINE_KEEP + 1];            // NUL-terminated, without its line end
    int length;                          // in bytes
    bool overflow;                       // the line went on beyond LINE_KEEP bytes
    int number = 0;                      // the physical line it began on, from 1
    int lines_read = 0;                  // physical lines read so far from this file
};

// Reads the next line that is not blank, with its continuations joined:
// wherever a backslash stands, the line is cut there and the next physical
// line takes its place. Text mode: a carriage return before the line feed is
// dropped. The bytes are the file's own (the reader refuses a file holding a
// NUL byte before it reads any line). False at the end of the file.
bool read_logical_line(FILE* file, LogicalLine& line);
