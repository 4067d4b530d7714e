// File identities from stat.
#include "platform/files/same_file.h"

#include <sys/stat.h>

namespace {

FileId id_of(const struct stat& st)
{
    FileId id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    // Folders, devices and pipes keep known false, so same_file never matches them, even with
    // themselves.
    id.known = S_ISREG(st.st_mode);
    return id;
}

}  // namespace

FileId file_id_of_name(const char* name)
{
    struct stat st;
    // A null name gives the unknown identity without reaching stat.
    return name != nullptr && stat(name, &st) == 0 ? id_of(st) : FileId{};
}

FileId file_id_of_descriptor(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 ? id_of(st) : FileId{};
}
