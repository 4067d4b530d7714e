// The data file writer: the document saved as a data file that reads back.
#pragma once

// Writes doc to the named file (through a temporary file renamed over it).
// 1 when the file was written, 0 on failure (the old file is then untouched).
int write_data_file(const char* name);
