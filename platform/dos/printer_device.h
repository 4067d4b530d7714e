// Where the printing utility's bytes go: a file, or the print spooler for the
// printer device names PRN and LPT1. Tests fake the spooler through
// spooler_command (any program that reads the bytes on its standard input).
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

// An open output: a file, or the standard input of a running spooler.
struct PrinterOutput {
    int fd = -1;
    pid_t spooler = -1;
};

// The spooler started for the printer device, without a shell: "lp -o raw".
extern std::vector<std::string> spooler_command;

// PRN or LPT1, any case, with or without a trailing colon.
bool is_printer_device(const char* name);

// Creates the file (like "wb") or starts the spooler; false when neither works.
bool open_printer_output(const char* name, PrinterOutput& out);
// Writes all n bytes; false on a write error.
bool write_printer_output(PrinterOutput& out, const void* data, size_t n);
// Closes the output and waits for the spooler; false when closing failed or
// the spooler reported failure.
bool close_printer_output(PrinterOutput& out);
