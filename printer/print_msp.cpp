// The order of work in printing: open the picture, make room for it, create
// the output, read the bitmap, send it; each failure with its own status.
#include "printer/print_msp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/cli/visible_text.h"
#include "platform/files/same_file.h"
#include "printer/layouts.h"
#include "printer/mapped_input_guard.h"
#include "printer/picture_source.h"
#include "printer/preview_page.h"
#include "printer/preview_png.h"
#include "printer/print_output.h"

namespace {

// Carries a print or a preview from file names to a status, with a message on failure. Both open
// and read pictures through the same helpers; printing streams the printer bytes to the output as
// they are made, while a preview gathers them in memory, renders them and writes a PNG. When
// printing, the input is opened and its room reserved before the output is touched, so an unusable
// header leaves the output alone. OpenFile closes its file on every return path but leaves stdin
// open.
struct OpenFile {
    FILE* file = nullptr;
    ~OpenFile()
    {
        if (file && file != stdin) std::fclose(file);
    }
};

bool is_dash(const char* name) { return std::strcmp(name, "-") == 0; }

// True when the name is an existing file that is the open picture itself:
// replacing it would lose the picture.
bool is_same_file(FILE* file, const char* name)
{
    return same_file(file_id_of_descriptor(fileno(file)), file_id_of_name(name));
}

int fail(std::string& message, int status, const std::string& text)
{
    // Returning the status lets callers set the message and leave in one statement.
    message = text;
    return status;
}

std::string with_reason(const std::string& text, const std::string& reason)
{
    return reason.empty() ? text : text + ": " + reason;
}

// Why a read stopped: the system's reason, the format's, or the file's end.
std::string read_reason(const PictureSource& source, int error, const char* at_end)
{
    // The system's reason counts only when the stream itself has failed, since errno may be left
    // over from some unrelated call. A failed read also wins over the format's text, which would
    // merely describe its consequence.
    if (std::ferror(source.file) && error != 0) return std::strerror(error);
    return source.reason.empty() ? at_end : source.reason;
}

// Opens the input and reads its header (status 1) and makes room for its
// bitmap (status 2).
int open_input(const char* name, OpenFile& input, PictureSource& source, std::string& message)
{
    const std::string cannot_open = std::string("Could not open ") + name;
    errno = 0;
    input.file = is_dash(name) ? stdin : std::fopen(name, "rb");
    if (!input.file) return fail(message, PRINT_CANNOT_OPEN_MSP, with_reason(cannot_open, std::strerror(errno)));
    if (!open_picture(input.file, source) || !read_picture_header(source))
        return fail(message, PRINT_CANNOT_OPEN_MSP,
                    with_reason(cannot_open, read_reason(source, errno, "it is too short to be a picture")));
    if (!source.doubt.empty())
        std::fprintf(stderr, "tasselin: warning: %s: %s\n", visible_text(name).c_str(), source.doubt.c_str());
    if (!reserve_picture_bitmap(source)) {
        if (source.height == 0 || source.row_bytes == 0)
            return fail(message, PRINT_OUT_OF_MEMORY,
                        "Out of memory: the picture in " + std::string(name) + " is empty (width " +
                            std::to_string(source.width) + ", height " + std::to_string(source.height) + ")");
        return fail(message, PRINT_OUT_OF_MEMORY, "Out of memory");
    }
    return PRINT_OK;
}

int read_bitmap(const char* name, PictureSource& source, std::string& message)
{
    errno = 0;
    // A format that leaves no reason, as for a P4 file cut short, gets "it ends before the picture
    // does".
    if (!read_picture_bitmap(source))
        return fail(message, PRINT_READ_ERROR,
                    "Error reading file " + std::string(name) + ": " +
                        read_reason(source, errno, "it ends before the picture does"));
    return PRINT_OK;
}

MspPicture picture_of(const PictureSource& source)
{
    // Passes the address of the rows, in bits or in the mapping, so the source must stay alive
    // until the picture has been sent.
    return MspPicture{source.height, source.row_bytes, source.rows()};
}

// The whole of a printer file, for the preview.
int read_printer_file(const char* name, std::vector<uint8_t>& bytes, std::string& message)
{
    OpenFile input;
    errno = 0;
    input.file = is_dash(name) ? stdin : std::fopen(name, "rb");
    if (!input.file)
        return fail(message, PRINT_CANNOT_OPEN_MSP,
                    with_reason(std::string("Could not open ") + name, std::strerror(errno)));
    uint8_t block[64 * 1024];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, input.file)) > 0) bytes.insert(bytes.end(), block, block + n);
    // fread gives zero both at the end of the file and on an error; only ferror tells them apart.
    // EIO stands in when errno was not set.
    if (std::ferror(input.file))
        return fail(message, PRINT_READ_ERROR,
                    "Error reading file " + std::string(name) + ": " + std::strerror(errno ? errno : EIO));
    return PRINT_OK;
}

// One page of the preview, whole or not at all; "-" is standard output,
// where the pages of a long preview follow one another.
int write_preview_file(const char* name, const PreviewPage& page, std::string& message)
{
    const std::string cannot_open = std::string("Could not open ") + name;
    const std::string cannot_write = "Error writing file " + std::string(name);
    std::string reason;
    if (is_dash(name)) {
        if (!write_preview_png(stdout, page, reason)) return fail(message, PRINT_WRITE_ERROR, with_reason(cannot_write, reason));
        return PRINT_OK;
    }
    PendingFile pending;
    errno = 0;
    if (!begin_replace(name, pending))
        return fail(message, PRINT_CANNOT_OPEN_OUTPUT,
                    with_reason(cannot_open, errno ? std::strerror(errno) : "it is not a regular file") + "\n");
    if (!write_preview_png(pending.file, page, reason)) {
        abandon_replace(pending);
        return fail(message, PRINT_WRITE_ERROR, with_reason(cannot_write, reason));
    }
    errno = 0;
    if (!commit_replace(pending, false))
        return fail(message, PRINT_WRITE_ERROR, with_reason(cannot_write, std::strerror(errno ? errno : EIO)));
    return PRINT_OK;
}

}  // namespace

FileId input_file_id(const char* input_name)
{
    return is_dash(input_name) ? file_id_of_descriptor(STDIN_FILENO) : file_id_of_name(input_name);
}

std::string error_banner(const std::string& message)
{
    return "\n\nError in tasselin:\n\n" + message + "\n\n";
}

int print_msp(const char* msp_name, const char* output_name, const PrintSettings& settings,
              std::string& message)
{
    OpenFile input;
    PictureSource source;
    guard_mapped_input(msp_name);
    // These tests rely on PRINT_OK being zero; anything else is returned at once with the message
    // already filled in.
    if (int status = open_input(msp_name, input, source, message)) return status;

    const std::string cannot_open_output = std::string("Could not open ") + output_name;
    // Has to come before the output is opened, because the bitmap is still unread in the file at
    // this point.
    if (!is_dash(output_name) && !is_printer_device(output_name) && is_same_file(input.file, output_name))
        return fail(message, PRINT_CANNOT_OPEN_OUTPUT, cannot_open_output + ": it is the MSP file itself\n");
    PrintOutput output;
    std::string reason;
    if (!open_print_output(output_name, output, reason))
        return fail(message, PRINT_CANNOT_OPEN_OUTPUT, with_reason(cannot_open_output, reason) + "\n");

    if (int status = read_bitmap(msp_name, source, message)) return status;

    PrinterStream stream;
    // The sink leaves its explanation in reason, which is reported further down once flush_stream
    // returns false.
    stream.sink = [&](const uint8_t* bytes, size_t n) { return write_print_output(output, bytes, n, reason); };
    send_picture(settings, picture_of(source), stream);
    const std::string cannot_write = "Error writing file " + std::string(output_name);
    if (!flush_stream(stream)) return fail(message, PRINT_WRITE_ERROR, with_reason(cannot_write, reason));
    // Closing can fail after every write has succeeded, so the print counts as done only after
    // this.
    if (!close_print_output(output, reason)) return fail(message, PRINT_WRITE_ERROR, with_reason(cannot_write, reason));
    return PRINT_OK;
}

int preview_msp(const char* input_name, const char* preview_name, const PrintSettings& settings,
                bool from_printer_file, std::string& message)
{
    std::vector<uint8_t> stream_bytes;
    if (from_printer_file) {
        if (int status = read_printer_file(input_name, stream_bytes, message)) return status;
    } else {
        OpenFile input;
        PictureSource source;
        guard_mapped_input(input_name);
        if (int status = open_input(input_name, input, source, message)) return status;
        if (int status = read_bitmap(input_name, source, message)) return status;
        PrinterStream stream;
        stream.sink = [&](const uint8_t* bytes, size_t n) {
            stream_bytes.insert(stream_bytes.end(), bytes, bytes + n);
            return true;
        };
        send_picture(settings, picture_of(source), stream);
        flush_stream(stream);
    }

    PreviewPlan plan;
    std::string reason;
    if (!plan_preview(stream_bytes.data(), stream_bytes.size(), plan, reason))
        return fail(message, PRINT_READ_ERROR, "Error reading file " + std::string(input_name) + ": " + reason);
    // A numbered page may be the input itself, as the preview name may not:
    // refused before any page is written.
    const FileId input = input_file_id(input_name);
    for (size_t index = 0; plan.pages > 1 && index < plan.pages; ++index) {
        const std::string name = preview_page_name(preview_name, index, plan.pages);
        if (!is_dash(preview_name) && same_file(input, file_id_of_name(name.c_str())))
            return fail(message, PRINT_CANNOT_OPEN_MSP,
                        "Could not open " + name + ": it is the " +
                            (from_printer_file ? "printer file" : "MSP file") + " itself\n");
    }

    int status = PRINT_OK;
    auto write_page = [&](const PreviewPage& page, size_t index) {
        const std::string name = preview_page_name(preview_name, index, plan.pages);
        status = write_preview_file(name.c_str(), page, message);
        return status == PRINT_OK;
    };
    paint_preview(stream_bytes.data(), stream_bytes.size(), plan, write_page);
    return status;
}

std::string preview_page_name(const char* preview_name, size_t index, size_t pages)
{
    const std::string name = preview_name;
    if (pages <= 1 || is_dash(preview_name)) return name;
    // The number goes before the extension of the last name in the path.
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    const size_t at = dot != std::string::npos && dot > (slash == std::string::npos ? 0 : slash + 1) ? dot : name.size();
    return name.substr(0, at) + "-" + std::to_string(index + 1) + name.substr(at);
}

