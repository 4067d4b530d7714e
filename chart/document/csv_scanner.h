// The fields of a CSV or TSV text, as RFC 4180 has them: quoted fields with
// doubled quotes, separators and line ends inside quotes, CR LF or LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CsvField {
    uint32_t begin, end;        // the field's text in the scanned buffer (unquoted)
    int line;                   // the line it begins on, from 1
    bool quoted;
};

struct CsvRecord {
    uint32_t first;             // index of its first field in CsvScan::fields
    uint32_t count;             // fields kept (at most CSV_KEEP_FIELDS)
    int line;                   // the line it begins on
    int extra_field;            // beyond the kept ones, the number (from 1) of the
                                // first field that is not blank; 0: none
};

// A record keeps this many fields; later ones are only looked at, so that a
// line of a million separators costs no memory.
constexpr uint32_t CSV_KEEP_FIELDS = 102;

struct CsvScan {
    std::vector<CsvField> fields;
    std::vector<CsvRecord> records;   // blank lines are no records
    const char* error = nullptr;      // null: the whole text was read
    int error_line = 0, error_field = 0;
};

// Scans text with the separator sep, at most max_records records (more: the
// scan stops, and records holds max_records + 1); a text of 2 GiB or more is
// an error. The fields are unquoted in
// place: text then holds each field's bytes between begin and end.
void scan_csv(std::string& text, char sep, size_t max_records, CsvScan& scan);

// The separator of a table: comma, semicolon or tab, whichever splits its
// first lines (outside quotes) into the same number of fields most often,
// more fields winning a tie; comma when none splits the first line.
char guess_separator(const std::string& text);
