// The table writer: the document's table as CSV or TSV, which the table
// reader reads back as the same values, titles and missing cells.
#pragma once

#include <string>

#include "chart/document/csv_reader.h"

// The table of doc as format (FORMAT_CSV: commas, FORMAT_TSV: tabs): the
// header row, then one line per row; values in the data file's exact form.
void format_table(std::string& text, TableFormat format);

// Writes it to the named file (through a temporary file renamed over it).
// 1 when the file was written, 0 on failure (the old file is then untouched).
int write_table_file(const char* name, TableFormat format);
