// Temporary file beside the target, renamed over it when complete.
#include "platform/files/replace_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// ".NAME.XXXXXX" in the directory of NAME, for mkstemp.
std::string temporary_pattern(const std::string& target)
{
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    return dir + "." + base + ".XXXXXX";
}

std::string directory_of(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The kernel's protected-symlink rule, applied whatever the machine's
// fs.protected_symlinks says: in a sticky world-writable folder (such as
// /tmp) a link is followed only when it belongs to us or to the folder's
// owner. Anyone can plant a link there; following it would let another user
// choose which of our files is replaced.
bool may_follow(const std::string& link, const struct stat& link_stat)
{
    struct stat dir;
    if (stat(directory_of(link).c_str(), &dir) != 0) return false;
    bool sticky_shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !sticky_shared || link_stat.st_uid == geteuid() || link_stat.st_uid == dir.st_uid;
}

// The file a save name stands for: links at the name are followed, each one
// checked against may_follow, the folders on the way left as they are. False
// with errno set when a link may not be followed or cannot be read.
bool resolve_links(std::string& path)
{
    for (int depth = 0;; ++depth) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        if (depth == 40) {
            errno = ELOOP;
            return false;
        }
        if (!may_follow(path, st)) {
            errno = EACCES;
            return false;
        }
        std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = readlink(path.c_str(), to.data(), to.size());
        if (n < 0) return false;
        if (static_cast<size_t>(n) >= to.size()) {
            errno = ENAMETOOLONG;  // the link changed under us
            return false;
        }
        to.resize(static_cast<size_t>(n));
        if (to.empty()) {
            errno = ENOENT;
            return false;
        }
        path = to[0] == '/' || path.find('/') == std::string::npos ? to : directory_of(path) + "/" + to;
    }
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

// Run by root, the replaced file keeps its owner and group (a new file is
// root's as usual); otherwise the file is ours, as any file we write.
bool keep_owner(int fd, const std::string& target)
{
    struct stat old;
    if (geteuid() != 0 || stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return true;
    return fchown(fd, old.st_uid, old.st_gid) == 0;
}

// The temporary file of the save under way, removed if INT, TERM or HUP
// ends the program before it is renamed or abandoned. The path is kept in a
// fixed buffer because the handler may use only async-signal-safe calls.
const int cleanup_signals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int CLEANUP_SIGNALS = sizeof cleanup_signals / sizeof cleanup_signals[0];
char armed_path[4096];
volatile sig_atomic_t armed = 0;
struct sigaction previous[CLEANUP_SIGNALS];
bool installed[CLEANUP_SIGNALS];

extern "C" void remove_temporary_on_signal(int sig)
{
    int saved_errno = errno;
    if (armed) {
        unlink(armed_path);
        armed = 0;
    }
    // The signal goes on to whatever was there before (the program's own
    // handler, or the default action that ends it) once this returns.
    for (int i = 0; i < CLEANUP_SIGNALS; ++i)
        if (cleanup_signals[i] == sig && installed[i]) {
            sigaction(sig, &previous[i], nullptr);
            installed[i] = false;
        }
    raise(sig);
    errno = saved_errno;
}

// Creates the temporary file from pattern (mkstemp) with the cleanup armed
// from the moment the file can exist: mkstemp fills in the name in the very
// buffer the handler reads. Returns the descriptor; pattern gets the name.
int create_armed(std::string& pattern)
{
    bool fits = pattern.size() < sizeof armed_path;
    if (fits) {
        std::memcpy(armed_path, pattern.c_str(), pattern.size() + 1);
        for (int i = 0; i < CLEANUP_SIGNALS; ++i) {
            struct sigaction now;
            if (installed[i] || sigaction(cleanup_signals[i], nullptr, &now) != 0 || now.sa_handler == SIG_IGN)
                continue;
            struct sigaction sa {};
            sa.sa_handler = remove_temporary_on_signal;
            sigemptyset(&sa.sa_mask);
            for (int s : cleanup_signals) sigaddset(&sa.sa_mask, s);
            if (sigaction(cleanup_signals[i], &sa, &previous[i]) == 0) installed[i] = true;
        }
        armed = 1;
    }
    int fd = mkstemp(fits ? armed_path : pattern.data());
    if (fits) pattern = armed_path;
    return fd;
}

void disarm_cleanup()
{
    armed = 0;
    for (int i = 0; i < CLEANUP_SIGNALS; ++i)
        if (installed[i]) {
            sigaction(cleanup_signals[i], &previous[i], nullptr);
            installed[i] = false;
        }
}

// Removes the temporary file, keeping errno for the caller's report.
void remove_temporary(const std::string& temporary)
{
    int saved_errno = errno;
    unlink(temporary.c_str());
    disarm_cleanup();
    errno = saved_errno;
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

void remove_pending_temporary_now()
{
    if (armed) {
        unlink(armed_path);
        armed = 0;
    }
}

bool begin_replace(const char* target, PendingFile& pending)
{
    pending = PendingFile{};
    if (target == nullptr || *target == '\0') {
        errno = ENOENT;
        return false;
    }
    pending.target = target;
    if (pending.target.back() == '/') {
        errno = EISDIR;
        return false;
    }
    if (!resolve_links(pending.target)) return false;
    struct stat st;
    if (stat(pending.target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    std::string pattern = temporary_pattern(pending.target);
    int fd = create_armed(pattern);
    if (fd < 0) {
        int saved_errno = errno;
        disarm_cleanup();
        errno = saved_errno;
        return false;
    }
    pending.temporary = pattern;
    pending.file = fdopen(fd, "wb");
    if (pending.file == nullptr) {
        int saved_errno = errno;
        close(fd);
        errno = saved_errno;
        remove_temporary(pending.temporary);
        return false;
    }
    return true;
}

bool commit_replace(PendingFile& pending, bool sync_to_disk)
{
    if (pending.file == nullptr) {
        errno = EBADF;
        return false;
    }
    FILE* file = pending.file;
    pending.file = nullptr;
    int fd = fileno(file);
    bool ok = std::fflush(file) == 0 && keep_owner(fd, pending.target) &&
              fchmod(fd, file_mode(pending.target)) == 0 && (!sync_to_disk || fsync(fd) == 0);
    int saved_errno = errno;
    if (std::fclose(file) != 0) {
        if (ok) saved_errno = errno;
        ok = false;
    }
    errno = saved_errno;
    if (ok && !sync_to_disk && exchange_with_old(pending)) {
        disarm_cleanup();
        return true;
    }
    if (ok && std::rename(pending.temporary.c_str(), pending.target.c_str()) == 0) {
        disarm_cleanup();
        return true;
    }
    remove_temporary(pending.temporary);
    return false;
}

void abandon_replace(PendingFile& pending)
{
    int saved_errno = errno;
    if (pending.file != nullptr) std::fclose(pending.file);
    pending.file = nullptr;
    if (!pending.temporary.empty()) remove_temporary(pending.temporary);
    errno = saved_errno;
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
