// The table reader: a CSV or TSV table, as spreadsheets and databases write
// it, into the document: the header's titles, the row titles, the values.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

enum TableFormat : int {
    FORMAT_DATA_FILE,
    FORMAT_CSV,             // comma, semicolon or tab, decided from the first lines
    FORMAT_TSV,             // tab
};

// The format a file's name asks for: a name ending in .csv or .tsv (any
// case) is a table, any other a data file.
TableFormat format_of_name(const char* name);

// Where in the file, and what.
struct TableNote {
    int line = 0;           // from 1
    int field = 0;          // from 1
    std::string message;
};

struct TableReading {
    bool read = false;                // false: error says why, doc holds what came before
    TableNote error;
    std::vector<TableNote> warnings;  // titles cut to fit, titles the chart cannot hold
};

// Fills doc from a table. The first row is the header when any of its cells
// is no number (a quoted cell counts as text), or when its first cell is
// empty over row titles; the first column holds the row titles when a row
// has a text there or no row has a number there. An empty cell is a missing
// value. With a semicolon or tab separator a decimal comma is read as a
// decimal point. Running out of memory ends the program.
TableReading parse_table_file(FILE* file, TableFormat format);
