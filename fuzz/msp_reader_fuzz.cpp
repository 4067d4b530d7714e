// Feeds arbitrary bytes to the picture readers (MSP, PNG, PBM) as a file and
// as a stream, and prints every picture they accept in every layout.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

#include "printer/layouts.h"
#include "printer/msp_reader.h"
#include "printer/picture_source.h"

namespace {

void print_all_layouts(const PictureSource& source, uint8_t variant)
{
    const MspPicture picture{source.height, source.row_bytes, source.rows()};
    for (int layout = 0; layout < 3; ++layout) {
        PrintSettings settings;
        settings.rotate_8dot = layout == 1;
        settings.rotate_24dot = layout == 2;
        settings.single_density = variant & 1;
        settings.line_feed = variant & 2;
        settings.margin_spaces = int16_t(variant >> 4) - 4;
        size_t total = 0;
        PrinterStream stream;
        stream.sink = [&total](const uint8_t*, size_t n) {
            total += n;
            return true;
        };
        send_picture(settings, picture, stream);
        if (!flush_stream(stream) || total == 0) std::abort();
    }
}

// room_limit: the most memory the reader may set aside before reading.
// packed: the bytes begin with the keys of a packed (version 2) MSP file.
void read_and_print(FILE* file, size_t size, size_t room_limit, uint8_t variant, bool packed)
{
    PictureSource source;
    if (!open_picture(file, source) || !read_picture_header(source)) {
        // every file of a header's length that is no PNG or PBM is an MSP file
        if (size >= MSP_HEADER_SIZE && source.format == &MSP_FORMAT) std::abort();
        return;
    }
    if (!reserve_picture_bitmap(source)) return;
    if (source.bits.capacity() > room_limit) std::abort();  // more than the file justifies
    const bool version1 = source.format == &MSP_FORMAT && !packed;
    bool complete = read_picture_bitmap(source);
    if (version1 && complete != (size >= MSP_HEADER_SIZE + source.height * source.row_bytes)) std::abort();
    if (complete) print_all_layouts(source, variant);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t variant = size > 0 ? data[size - 1] : 0;
    const bool packed = size >= 4 && data[0] == 'L' && data[1] == 'i' && data[2] == 'n' && data[3] == 'S';
    // As a stream of unknown length.
    if (size > 0) {
        FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        if (stream) {
            read_and_print(stream, size, 64 * 1024, variant, packed);
            std::fclose(stream);
        }
    }
    // As a regular file, whose size the reader can see.
    int fd = memfd_create("msp", 0);
    if (fd < 0) return 0;
    if (size > 0 && write(fd, data, size) != ssize_t(size)) {
        close(fd);
        return 0;
    }
    lseek(fd, 0, SEEK_SET);
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return 0;
    }
    read_and_print(file, size, size, variant, packed);
    std::fclose(file);
    return 0;
}
