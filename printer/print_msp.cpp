// The order of work in printing: open the picture, make room for it, create
// the output, read the bitmap, send it; each failure with its own status.
#include "printer/print_msp.h"

#include <cstdio>
#include <sys/stat.h>

#include "platform/dos/printer_device.h"
#include "printer/layouts.h"
#include "printer/msp_reader.h"

namespace {

struct OpenFile {
    FILE* file = nullptr;
    ~OpenFile()
    {
        if (file) std::fclose(file);
    }
};

struct OpenOutput {
    PrinterOutput output;
    bool open = false;
    // Closing reports the spooler's verdict, so it is done explicitly on success.
    bool close()
    {
        open = false;
        return close_printer_output(output);
    }
    ~OpenOutput()
    {
        if (open) close_printer_output(output);
    }
};

// True when the name is an existing file that is the open picture itself:
// creating it would empty the picture before it is read.
bool is_same_file(FILE* file, const char* name)
{
    struct stat input, output;
    return fstat(fileno(file), &input) == 0 && stat(name, &output) == 0 &&
           input.st_dev == output.st_dev && input.st_ino == output.st_ino;
}

int fail(std::string& message, int status, const std::string& text)
{
    message = text;
    return status;
}

}  // namespace

std::string error_banner(const std::string& message)
{
    return "\n\nError in KOVAL:\n\n" + message + "\n\n";
}

int print_msp(const char* msp_name, const char* output_name, const PrintSettings& settings,
              std::string& message)
{
    OpenFile input;
    input.file = std::fopen(msp_name, "rb");
    MspSource source;
    if (!input.file || !read_msp_header(input.file, source))
        return fail(message, PRINT_CANNOT_OPEN_MSP, std::string("Could not open ") + msp_name);

    if (!reserve_msp_bitmap(source)) return fail(message, PRINT_OUT_OF_MEMORY, "Out of memory");

    const std::string cannot_open_output = std::string("Could not open ") + output_name + "\n";
    if (!is_printer_device(output_name) && is_same_file(input.file, output_name))
        return fail(message, PRINT_CANNOT_OPEN_OUTPUT,
                    std::string("Could not open ") + output_name + ": it is the MSP file itself\n");
    OpenOutput output;
    if (!open_printer_output(output_name, output.output))
        return fail(message, PRINT_CANNOT_OPEN_OUTPUT, cannot_open_output);
    output.open = true;

    if (!read_msp_bitmap(source)) return fail(message, PRINT_READ_ERROR, "Error reading file");

    PrinterStream stream;
    stream.sink = [&output](const uint8_t* bytes, size_t n) {
        return write_printer_output(output.output, bytes, n);
    };
    const MspPicture picture{source.header.height, msp_row_bytes(source.header.width),
                             source.bits.data()};
    send_picture(settings, picture, stream);
    bool written = flush_stream(stream);
    if (!output.close() || !written) return fail(message, PRINT_WRITE_ERROR, "Error writing file");
    return PRINT_OK;
}
