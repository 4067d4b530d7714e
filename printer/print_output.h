// Where the printer bytes go. A regular file (or one not there yet) is
// written beside itself and renamed over the old one only when complete;
// standard output ("-"), devices, FIFOs and the printer are written directly.
#pragma once

#include <cstddef>
#include <string>

#include "platform/dos/printer_device.h"
#include "platform/files/replace_file.h"

struct PrintOutput {
    PrinterOutput direct;
    PendingFile pending;
    bool replacing = false;
    bool open = false;
    ~PrintOutput();
};

// Opens the output; false with the reason (strerror, or what is missing).
bool open_print_output(const char* name, PrintOutput& out, std::string& reason);
// Writes all n bytes; false with the reason.
bool write_print_output(PrintOutput& out, const void* bytes, size_t n, std::string& reason);
// Completes the output (the rename, or the spooler's verdict); false with the
// reason, an old file then left as it was.
bool close_print_output(PrintOutput& out, std::string& reason);
// Gives up: no temporary file is left, an old file stays as it was.
void abandon_print_output(PrintOutput& out);
