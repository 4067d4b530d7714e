// The MSP reader used by the printing utility.
#include "printer/msp_reader.h"

#include <new>
#include <sys/stat.h>

namespace {

// Grows a buffer of unknown final size in steps, so that a header claiming a
// huge picture costs memory only as the bytes actually arrive.
constexpr size_t FIRST_STEP = 64 * 1024;

// Bytes left in the file when it is a regular file; SIZE_MAX otherwise.
size_t bytes_left(FILE* file)
{
    struct stat info;
    long position = std::ftell(file);
    int fd = fileno(file);
    if (fd < 0 || position < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return SIZE_MAX;
    if (info.st_size <= position) return 0;
    return size_t(info.st_size - position);
}

}  // namespace

bool read_msp_header(FILE* file, MspSource& source)
{
    source.file = file;
    uint8_t bytes[MSP_HEADER_SIZE];
    if (std::fread(bytes, 1, MSP_HEADER_SIZE, file) != MSP_HEADER_SIZE) return false;
    source.header = decode_msp_header(bytes);
    return true;
}

bool reserve_msp_bitmap(MspSource& source)
{
    size_t total = msp_bitmap_bytes(source.header);
    if (total == 0) return false;
    size_t left = bytes_left(source.file);
    size_t room = left == SIZE_MAX ? (total < FIRST_STEP ? total : FIRST_STEP)
                                   : (total < left ? total : left);
    try {
        source.bits.clear();
        source.bits.reserve(room);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool read_msp_bitmap(MspSource& source)
{
    const size_t total = msp_bitmap_bytes(source.header);
    size_t got = 0;
    while (got < total) {
        size_t capacity = source.bits.capacity();
        if (capacity <= got) {
            size_t grown = got * 2 > got + FIRST_STEP ? got * 2 : got + FIRST_STEP;
            capacity = grown < total ? grown : total;
        }
        // resize within the reserved capacity, or grow by a bounded step
        source.bits.resize(capacity < total ? capacity : total);
        size_t n = std::fread(source.bits.data() + got, 1, source.bits.size() - got, source.file);
        got += n;
        if (n == 0 || got < source.bits.size()) {
            source.bits.resize(got);
            return false;
        }
    }
    return true;
}
