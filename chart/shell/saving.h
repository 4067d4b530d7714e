// Saving the picture and the document, with every failure seen: a beep, one
// line on standard error naming the file and the reason, and status 2 at the
// end of the run. No save replaces a file the run reads with something else.
#pragma once

#include "chart/document/csv_reader.h"

// The files the run reads, by their open descriptors: the keystroke script,
// which no save may replace, and the data file, which only the document's
// own save may (that is saving it, in the format it was read in). A pipe or
// terminal needs no protection.
void protect_script(int fd);
void protect_data_file(int fd, TableFormat format);

// Why the picture may not be saved under name (it is the data file or the
// script in use, through whatever name or link); null when it may.
const char* picture_save_refused(const char* name);

// The screen as it is now, as a PNG picture for a name ending in .png (any
// case), else as an MSP file; "-" with to_stdout: PNG on standard output.
// True when it was written.
bool save_picture(const char* name, bool to_stdout = false);
// The document as a data file, or for a name ending in .csv or .tsv (any
// case) its table as CSV or TSV; saved over the file it was read from, in
// the format that was read (--input=csv on table.txt saves CSV there). True
// when it was written.
bool save_document(const char* name);
