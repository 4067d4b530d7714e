// Feeds arbitrary bytes to the MSP reader as a file and as a stream, and
// prints every picture it accepts in every layout.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

#include "printer/layouts.h"
#include "printer/msp_reader.h"

namespace {

void print_all_layouts(const MspSource& source, uint8_t variant)
{
    const MspPicture picture{source.header.height, msp_row_bytes(source.header.width), source.bits.data()};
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
void read_and_print(FILE* file, size_t size, size_t room_limit, uint8_t variant)
{
    MspSource source;
    if (!read_msp_header(file, source)) {
        if (size >= MSP_HEADER_SIZE) std::abort();
        return;
    }
    if (!reserve_msp_bitmap(source)) return;
    if (source.bits.capacity() > room_limit) std::abort();  // more than the file justifies
    bool complete = read_msp_bitmap(source);
    if (complete != (size >= MSP_HEADER_SIZE + msp_bitmap_bytes(source.header))) std::abort();
    if (complete) print_all_layouts(source, variant);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t variant = size > 0 ? data[size - 1] : 0;
    // As a stream of unknown length.
    if (size > 0) {
        FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        if (stream) {
            read_and_print(stream, size, 64 * 1024, variant);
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
    read_and_print(file, size, size, variant);
    std::fclose(file);
    return 0;
}
