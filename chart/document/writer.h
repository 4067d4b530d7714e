// The data file writer: the document saved as a data file that reads back.
#pragma once

#include <string>

// Writes doc to the named file (through a temporary file renamed over it).
// 1 when the file was written, 0 on failure (the old file is then untouched).
// A document with a data line longer than the reader takes is not written:
// such a file could not be read back (the reader takes every row the writer
// can make, so this is a safeguard).
int write_data_file(const char* name);

// The text write_data_file saves; false, with text incomplete, when a data
// line would be too long to read back.
bool format_data_file(std::string& text);
