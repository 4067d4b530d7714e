// Saving the picture and the document, with every failure seen: a beep, one
// line on standard error naming the file and the reason, and status 2 at the
// end of the run.
#pragma once

// The screen as it is now, as a PNG picture for a name ending in .png (any
// case), else as an MSP file; "-" with to_stdout: PNG on standard output.
// True when it was written.
bool save_picture(const char* name, bool to_stdout = false);
// The document as a data file, or for a name ending in .csv or .tsv (any
// case) its table as CSV or TSV. True when it was written.
bool save_document(const char* name);
