// The data file writer: the document saved as a data file that reads back.
#pragma once

#include <string>

// Writes doc to the named file (through a temporary file renamed over it).
// 1 when the file was written, 0 on failure (the old file is then untouched).
// A document with a data line longer than the reader takes is not written:
// such a file could not be read back (the reader takes every row the writer
// can make, so this is a safeguard).
int write_data_file(const char* name);

// The document's code page 437 text as the file it was read from held its
// text (UTF-8 or not, a byte-order mark), for every writer of documents.
void encode_document_text(std::string& text);

// The text write_data_file saves; false, with text incomplete, when a data
// line would be too long to read back.
bool format_data_file(std::string& text);
