// Feeds arbitrary bytes, after the PNG signature, to the PNG reader, as a
// regular file and as a stream: it never faults, keeps to libpng's limits,
// holds no more memory than the rows it has read, and reads nothing from a
// file too short for the picture its header declares.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "fuzz/fuzz_memory_limit.h"
#include "platform/png/png_read.h"
#include "printer/picture_source.h"
#include "printer/png_reader.h"

namespace {

const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void read(FILE* file, bool regular)
{
    PictureSource source;
    if (!open_picture(file, source)) return;
    if (source.format != &PNG_FORMAT) std::abort();
    if (!read_picture_header(source)) return;
    if (source.width == 0 || source.height == 0 || source.width > PNG_MAX_SIDE || source.height > PNG_MAX_SIDE)
        std::abort();  // libpng's limits hold
    if (!reserve_picture_bitmap(source)) return;
    const bool complete = read_picture_bitmap(source);
    // a file that cannot hold its picture is refused before any row is read
    if (regular && source.reason.find("can hold") != std::string::npos && !source.bits.empty()) std::abort();
    if (complete && source.bits.size() != source.height * source.row_bytes) std::abort();
    if (source.bits.size() > source.height * source.row_bytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    limit_fuzz_memory(argc, argv, "1024", "256");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(SIGNATURE, SIGNATURE + sizeof SIGNATURE);
    bytes.insert(bytes.end(), data, data + size);
    if (FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb")) {
        read(stream, false);
        std::fclose(stream);
    }
    int fd = memfd_create("png", 0);
    if (fd < 0) return 0;
    if (write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
        close(fd);
        return 0;
    }
    lseek(fd, 0, SEEK_SET);
    if (FILE* file = fdopen(fd, "rb")) {
        read(file, true);
        std::fclose(file);
    } else {
        close(fd);
    }
    return 0;
}
