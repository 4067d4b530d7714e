// The data file writer: the document saved as a data file that reads back.
#pragma once

#include <string>

#include "chart/document/document.h"
#include "chart/document/text_encoding.h"

// Writes doc to the named file (through a temporary file renamed over it).
// 1 when the file was written, 0 on failure (the old file is then untouched).
// A document with a data line longer than the reader takes is not written:
// such a file could not be read back (the reader takes every row the writer
// can make, so this is a safeguard).
int write_data_file(const char* name);

// The texts of one save as the file holds them, for every writer of
// documents: for a UTF-8 file each title as UTF-8, its own characters given
// back where it is as it was read (see KeptTextLookup; place as the readers
// name it: "TITLE 0", "TITLEG", "COLUMN 3", "ROW 5", ...); for a code page
// 437 file the bytes themselves.
class TitleText {
public:
    TitleText() : kept_(doc.kept_texts) {}
    std::string operator()(const char* title, const std::string& place);

private:
    KeptTextLookup kept_;
};

// A save's whole text, its titles made by TitleText, as the file the
// document was read from held its text (UTF-8 or code page 437, a
// byte-order mark), for every writer of documents.
void encode_document_text(std::string& text);

// The text write_data_file saves; false, with text incomplete, when a data
// line would be too long to read back.
bool format_data_file(std::string& text);
