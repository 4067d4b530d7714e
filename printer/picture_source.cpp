// Telling a picture's format by its first bytes, and reading through them.
#include "printer/picture_source.h"

#include <cstring>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>

#include "printer/msp_reader.h"
#include "printer/pbm_reader.h"
#include "printer/png_reader.h"

namespace {

// Tried in order; MSP comes last and takes every file the others do not, as
// its keys were never checked.
const PictureFormat* const formats[] = {&PNG_FORMAT, &PBM_FORMAT, &MSP_FORMAT};

// First reservation when the input's length is unknown, so a header's sides alone cannot claim a
// huge block.
constexpr size_t FIRST_STEP = 64 * 1024;

}  // namespace

// The bytes read for recognition stay in prefix and are handed out again by the read functions, so
// a pipe works without seeking. An empty file gives false.
bool open_picture(FILE* file, PictureSource& source)
{
    source.file = file;
    source.prefix_length = std::fread(source.prefix, 1, sizeof source.prefix, file);
    source.prefix_used = 0;
    if (source.prefix_length == 0) return false;
    for (const PictureFormat* format : formats) {
        if (format->matches(source.prefix, source.prefix_length)) {
            source.format = format;
            return true;
        }
    }
    return false;
}

bool read_picture_header(PictureSource& source) { return source.format->read_header(source); }

bool read_picture_bitmap(PictureSource& source) { return source.format->read_bitmap(source); }

size_t read_source(PictureSource& source, void* bytes, size_t n)
{
    uint8_t* out = static_cast<uint8_t*>(bytes);
    size_t from_prefix = std::min(n, source.prefix_length - source.prefix_used);
    std::memcpy(out, source.prefix + source.prefix_used, from_prefix);
    source.prefix_used += from_prefix;
    if (from_prefix == n) return n;
    return from_prefix + std::fread(out + from_prefix, 1, n - from_prefix, source.file);
}

// Returned as int so that a 0xFF byte differs from EOF.
int read_source_byte(PictureSource& source)
{
    if (source.prefix_used < source.prefix_length) return source.prefix[source.prefix_used++];
    return std::getc(source.file);
}

// SIZE_MAX means unknown, as for a pipe. Prefix bytes not yet handed out count as left, though the
// file position is already past them.
size_t source_bytes_left(const PictureSource& source)
{
    struct stat info;
    long position = std::ftell(source.file);
    int fd = fileno(source.file);
    if (fd < 0 || position < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return SIZE_MAX;
    size_t pending = source.prefix_length - source.prefix_used;
    if (info.st_size <= position) return pending;
    return size_t(info.st_size - position) + pending;
}

bool reserve_picture_bitmap(PictureSource& source)
{
    if (source.height == 0 || source.row_bytes == 0) return false;
    // Dividing tests the product without overflowing; the line above rules out a zero height.
    if (source.row_bytes > SIZE_MAX / source.height) return false;
    size_t total = source.height * source.row_bytes;
    size_t left = source_bytes_left(source);
    size_t room = left == SIZE_MAX ? std::min(total, FIRST_STEP) : std::min(total, left);
    try {
        source.bits.clear();
        source.bits.reserve(room);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

PictureSource::~PictureSource()
{
    if (mapping) munmap(mapping, mapping_length);
}

const uint8_t* map_source(PictureSource& source, size_t n)
{
    // With prefix bytes pending, the file position would be ahead of the next byte due.
    if (source.prefix_used != source.prefix_length) return nullptr;
    struct stat info;
    const long position = std::ftell(source.file);
    const int fd = fileno(source.file);
    if (fd < 0 || position < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    // The file must hold all n bytes, as touching a mapped page past its end raises SIGBUS.
    if (info.st_size < position || size_t(info.st_size - position) < n || n == 0) return nullptr;
    // A mapping's offset must be a multiple of the page size, so it starts at 0 and the position
    // is added to the result: position 32 and n 1000 map 1032 bytes.
    const size_t length = size_t(position) + n;
    void* mapping = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapping == MAP_FAILED) return nullptr;
    // Kept for the destructor, so the returned pointer is valid only while source lives.
    source.mapping = mapping;
    source.mapping_length = length;
    return static_cast<const uint8_t*>(mapping) + position;
}

void grow_bitmap(PictureSource& source, size_t n)
{
    std::vector<uint8_t>& bits = source.bits;
    if (n <= bits.size()) return;
    if (n > bits.capacity()) {
        size_t doubled = bits.capacity() * 2;
        // Doubling keeps copies rare, and the cap avoids room beyond the whole picture: capacity
        // 65536 with a 100000-byte picture grows to 100000, not 131072.
        bits.reserve(std::max(n, std::min(doubled, source.height * source.row_bytes)));
    }
    bits.resize(n);
}
