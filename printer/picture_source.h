// A picture file being read for printing, whatever its format: the first
// bytes already taken to tell the format, the size once its header is read,
// and the bitmap once it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct PictureFormat;

struct PictureSource {
    FILE* file = nullptr;
    uint8_t prefix[8] = {};  // the first bytes of the file, read to tell its format
    size_t prefix_length = 0;
    size_t prefix_used = 0;
    const PictureFormat* format = nullptr;
    size_t width = 0, height = 0, row_bytes = 0;
    std::vector<uint8_t> bits;  // height rows of row_bytes, top row first, 1 = paper
    const uint8_t* mapped_bits = nullptr;  // the rows in place in a mapped file, or none
    // The rows, wherever they are.
    const uint8_t* rows() const { return mapped_bits ? mapped_bits : bits.data(); }
    std::string reason;         // why the last step failed, when there is more to say
    std::string doubt;          // why the file may be no picture at all, though it is read
    // What a format keeps between reading its header and its bitmap.
    struct State {
        virtual ~State() = default;
    };
    std::unique_ptr<State> state;
    void* mapping = nullptr;
    size_t mapping_length = 0;
    PictureSource() = default;
    PictureSource(const PictureSource&) = delete;
    PictureSource& operator=(const PictureSource&) = delete;
    ~PictureSource();
};

// One picture format: how it is recognised and read in two steps.
struct PictureFormat {
    const char* name;
    bool (*matches)(const uint8_t* prefix, size_t length);
    // Reads the header and sets width, height and row_bytes; false when it is
    // not all there or not valid.
    bool (*read_header)(PictureSource& source);
    // Reads the rows into bits (room already reserved); false when they are
    // not all there.
    bool (*read_bitmap)(PictureSource& source);
};

// Reads the first bytes and picks the format; false when the file is empty
// or cannot be read.
bool open_picture(FILE* file, PictureSource& source);
bool read_picture_header(PictureSource& source);
// Sets aside room for the bitmap: all of it, or what the rest of a regular
// file can hold if that is less. False for an empty picture or when memory is
// short.
bool reserve_picture_bitmap(PictureSource& source);
bool read_picture_bitmap(PictureSource& source);

// Reads n bytes, the prefix first; returns how many were read.
size_t read_source(PictureSource& source, void* bytes, size_t n);
// One byte, or -1 at the end of the file.
int read_source_byte(PictureSource& source);
// Bytes left in the file when it is a regular file; SIZE_MAX otherwise.
size_t source_bytes_left(const PictureSource& source);
// The rest of a regular file from its current place, mapped read-only into
// memory, when it holds at least n bytes: the rows are then used where they
// are, neither copied nor given memory of their own. Null otherwise.
const uint8_t* map_source(PictureSource& source, size_t n);
// Makes the bitmap hold at least n bytes, growing in bounded steps so that a
// header claiming a huge picture costs memory only as its bytes arrive.
void grow_bitmap(PictureSource& source, size_t n);
