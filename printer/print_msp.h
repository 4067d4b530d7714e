// Prints one picture on the output, or previews it, and the printing
// utility's error exit.
#pragma once

#include <string>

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
// the settings, or (from_printer_file) the input's own bytes.
int preview_msp(const char* input_name, const char* preview_name, const PrintSettings& settings,
                bool from_printer_file, std::string& message);

// The error banner around a message, as written to standard error.
std::string error_banner(const std::string& message);
