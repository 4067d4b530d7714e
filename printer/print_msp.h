// Prints one picture on the output, or previews it, and the printing
// utility's error exit.
#pragma once

#include <string>

#include "platform/files/same_file.h"
#include "printer/options.h"

// Exit statuses: success, then one for each way printing can fail.
enum PrintStatus : int {
    PRINT_OK = 0,
    PRINT_CANNOT_OPEN_MSP = 1,
    PRINT_OUT_OF_MEMORY = 2,
    PRINT_CANNOT_OPEN_OUTPUT = 3,
    PRINT_READ_ERROR = 4,
    PRINT_WRITE_ERROR = 5,
};

// Reads the whole picture (MSP, PNG or PBM; "-" is standard input) and sends
// it in the layout of the settings ("-" is standard output). Returns PRINT_OK,
// or the failure's status with its message (shown in the banner); a file
// output is then left as it was.
int print_msp(const char* msp_name, const char* output_name, const PrintSettings& settings,
              std::string& message);

// Writes the PNG preview of the printer bytes: those the picture gives with
// the settings, or (from_printer_file) the input's own bytes. One PNG a page:
// under the preview name when the stream fills one sheet at most, else
// under the name numbered (page.png gives page-1.png, page-2.png, ...).
int preview_msp(const char* input_name, const char* preview_name, const PrintSettings& settings,
                bool from_printer_file, std::string& message);
// The file name of page index (0 first) of a preview of that many pages.
std::string preview_page_name(const char* preview_name, size_t index, size_t pages);

// The file an input name leads to ("-": what standard input reads), to
// refuse an output that would be that file.
FileId input_file_id(const char* input_name);

// The error banner around a message, as written to standard error.
std::string error_banner(const std::string& message);
