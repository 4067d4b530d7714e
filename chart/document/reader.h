// The data file reader: keyword lines and data lines into the document.
#pragma once

#include <cstdio>
#include <string>

// The ranges and increments the file gave (MINX, MAXX, MINY, MAXY, XINC,
// YINC); MISSING_VALUE for each one it did not give.
struct GivenValues {
    float minx, maxx, miny, maxy, xinc, yinc;
};

// Fills doc from the file, then settles the layout, kind and XY pairs; given
// receives the file's ranges and increments. Null when the file was read,
// else the message of the first error, where reading stopped (doc then holds
// what came before it). Running out of memory ends the program.
// error_line, when given, receives the line of the file where the error
// stood (0 when the file was read).
const char* parse_data_file(FILE* file, GivenValues& given, int* error_line = nullptr);

// The whole text of a file as the file holds it, for every reader of
// documents (data files and tables alike): a UTF-8 byte-order mark at its
// start is skipped, and doc notes how the file holds its text (UTF-8 or code
// page 437, decided for the file as a whole by file_text_is_utf8; the mark),
// so that a save writes it back the same way. A NUL byte is no text: false,
// with text read up to it and the line it stands on in nul_line.
bool read_document_text(FILE* file, std::string& text, int& nul_line);

// The reader's messages for the limits of the table.
constexpr const char* TOO_MANY_COLUMNS = "More than 100 columns";
constexpr const char* TOO_MANY_ROWS = "More than 2000 rows";
// A NUL byte: the file is no text (a binary file, /dev/zero).
constexpr const char* NUL_IN_FILE = "NUL byte in the file: a data file is text";
// A data line with no column to hold its values.
constexpr const char* NO_COLUMN_TITLES =
    "Data line before any TITLEG column title (an unknown keyword is read as a data line)";
