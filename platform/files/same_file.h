// Whether an output would be one of the program's inputs: the same file by
// device and inode, whatever names, links or "./" lead to it.
#pragma once

#include <sys/types.h>

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;   // false: no file (or not one an output could replace)
};

// The file a name leads to, links followed, as a save to that name would
// replace it; unknown when there is none.
FileId file_id_of_name(const char* name);
// The open file behind a descriptor; unknown unless it is a regular file
// (a pipe or a terminal is no file an output can replace).
FileId file_id_of_descriptor(int fd);

inline bool same_file(const FileId& a, const FileId& b)
{
    return a.known && b.known && a.device == b.device && a.inode == b.inode;
}
