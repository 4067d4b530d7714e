// Saving a file through a temporary file beside it and a rename.
#include "chart/document/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

// Resolves a symbolic link to the file it names, writes the data to a temporary file in the same
// directory, sets its mode, syncs, closes and renames it over the target. A failure skips the
// later steps except the close, and ends in unlink. write_all goes on after a short or interrupted
// write.
bool write_all(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

mode_t new_file_mode()
{
    // The umask can only be read by setting it, so it is put straight back. With 022 the result is
    // 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

int replace_file(const char* name, const char* data, size_t size)
{
    std::string target = name;
    struct stat st;
    bool exists = false;
    if (lstat(name, &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(name, resolved) != nullptr)
            target = resolved;
    }
    if (stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return 0;                    // a directory or device is not replaced
        exists = true;
    }

    std::string temp = target + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return 0;
    bool ok = write_all(fd, data, size);
    ok = ok && fchmod(fd, exists ? (st.st_mode & 0777) : new_file_mode()) == 0;
    ok = ok && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return 0;
    }
    return 1;
}
