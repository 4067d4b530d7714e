// Test helpers: reading a data file from a string with the reader's errors
// caught, so that a test sees the message instead of the program ending.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

#include "chart/document/document.h"
#include "chart/document/reader.h"

struct ReaderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void throw_reader_error(const char* message) { throw ReaderError(message); }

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

// Resets doc and parses text into it. The fatal message, or "" when the text
// was read; given receives the file's ranges and increments.
inline std::string parse_text(const std::string& text, GivenValues* given = nullptr)
{
    reset_document();
    FILE* f = file_with(text);
    reader_error_hook = throw_reader_error;
    std::string message;
    GivenValues g{};
    try {
        parse_data_file(f, g);
    } catch (const ReaderError& e) {
        message = e.what();
    }
    reader_error_hook = nullptr;
    std::fclose(f);
    if (given != nullptr)
        *given = g;
    return message;
}
