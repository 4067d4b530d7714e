// Temporary file beside the target, renamed over it when complete.
#include "platform/dos/replace_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// ".NAME.XXXXXX" in the directory of NAME, for mkstemp.
std::string temporary_pattern(const std::string& target)
{
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    return dir + "." + base + ".XXXXXX";
}

// The mode a newly created file would get, or the old file's mode.
mode_t file_mode(const std::string& target)
{
    struct stat old;
    if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Swaps the new file with an old regular file in one step and removes the old
// one. ext4 flushes a file renamed over another to disk at once (the safety
// net for programs that do not sync); bytes that need no sync are spared
// that cost. False, nothing changed, when there is no old regular file to
// swap with or the file system cannot swap.
bool exchange_with_old(const PendingFile& pending)
{
    const char* temporary = pending.temporary.c_str();
    const char* target = pending.target.c_str();
    if (renameat2(AT_FDCWD, temporary, AT_FDCWD, target, RENAME_EXCHANGE) != 0) return false;
    struct stat old;
    if (lstat(temporary, &old) == 0 && S_ISREG(old.st_mode)) {
        unlink(temporary);
        return true;
    }
    // Something other than a file took the old one's place meanwhile: put it back.
    renameat2(AT_FDCWD, temporary, AT_FDCWD, target, RENAME_EXCHANGE);
    return false;
}

}  // namespace

bool begin_replace(const char* target, PendingFile& pending)
{
    pending = PendingFile{};
    if (target == nullptr || *target == '\0') return false;
    pending.target = target;
    if (pending.target.back() == '/') return false;
    struct stat st;
    if (lstat(target, &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(target, resolved) != nullptr) pending.target = resolved;
    }
    if (stat(pending.target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    std::string pattern = temporary_pattern(pending.target);
    int fd = mkstemp(pattern.data());
    if (fd < 0) return false;
    pending.temporary = pattern;
    pending.file = fdopen(fd, "wb");
    if (pending.file == nullptr) {
        close(fd);
        unlink(pending.temporary.c_str());
        return false;
    }
    return true;
}

bool commit_replace(PendingFile& pending, bool sync_to_disk)
{
    if (pending.file == nullptr) return false;
    FILE* file = pending.file;
    pending.file = nullptr;
    bool ok = std::fflush(file) == 0 && fchmod(fileno(file), file_mode(pending.target)) == 0 &&
              (!sync_to_disk || fsync(fileno(file)) == 0);
    if (std::fclose(file) != 0) ok = false;
    if (ok && !sync_to_disk && exchange_with_old(pending)) return true;
    if (ok && std::rename(pending.temporary.c_str(), pending.target.c_str()) == 0) return true;
    unlink(pending.temporary.c_str());
    return false;
}

void abandon_replace(PendingFile& pending)
{
    if (pending.file != nullptr) std::fclose(pending.file);
    pending.file = nullptr;
    if (!pending.temporary.empty()) unlink(pending.temporary.c_str());
}

int replace_file(const char* name, const char* data, size_t size)
{
    PendingFile pending;
    if (!begin_replace(name, pending)) return 0;
    if (size > 0 && std::fwrite(data, 1, size, pending.file) != size) {
        abandon_replace(pending);
        return 0;
    }
    return commit_replace(pending) ? 1 : 0;
}
