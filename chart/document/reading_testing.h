// Test helpers: reading a data file or a table from a string, the data file
// reader's message (if any) as a string.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

#include "chart/document/csv_reader.h"
#include "chart/document/document.h"
#include "chart/document/reader.h"

// A temporary file holding text, rewound for reading; closed by the owner.
inline FILE* file_with(const std::string& text)
{
    FILE* f = std::tmpfile();
    if (f == nullptr)
        throw std::runtime_error("no temporary file");
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    return f;
}

// Resets doc and parses text into it. The reader's message, or "" when the text
// was read; given receives the file's ranges and increments.
inline std::string parse_text(const std::string& text, GivenValues* given = nullptr, int* error_line = nullptr)
{
    reset_document();
    FILE* f = file_with(text);
    GivenValues g{};
    const char* error = parse_data_file(f, g, error_line);
    std::string message = error ? error : "";
    std::fclose(f);
    if (given != nullptr)
        *given = g;
    return message;
}

// Resets doc and reads text into it as a table of that format.
inline TableReading parse_table_text(const std::string& text, TableFormat format = FORMAT_CSV)
{
    reset_document();
    FILE* f = file_with(text);
    TableReading reading = parse_table_file(f, format);
    std::fclose(f);
    return reading;
}
