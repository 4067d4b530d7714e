// The new file written unnamed (or under a temporary name) in the target's
// folder, given the target's name only when complete.
#include "platform/files/replace_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

namespace {

constexpr int MAX_LINKS = 40;   // as the kernel's own limit on links in a path

// The names of a path, in order; empty names (from "//") and "." left out.
void push_names(std::deque<std::string>& names, const std::string& path, bool at_front)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(start, slash - start);
        if (!part.empty() && part != ".") parts.push_back(part);
        start = slash + 1;
    }
    if (at_front)
        names.insert(names.begin(), parts.begin(), parts.end());
    else
        names.insert(names.end(), parts.begin(), parts.end());
}

// True when a path can name only a folder: it ends in "/" or in a "." name,
// which the walk below passes over like an empty one.
bool names_a_folder(const std::string& path)
{
    return !path.empty() && (path.back() == '/' || path == "." ||
                             (path.size() >= 2 && path.compare(path.size() - 2, 2, "/.") == 0));
}

// The kernel's protected-symlink rule, applied whatever the machine's
// fs.protected_symlinks says: in a sticky world-writable folder (such as
// /tmp) a link is followed only when it belongs to us or to the folder's
// owner. Anyone can plant a link there; following it would let another user
// choose which of our files is replaced.
bool may_follow(int folder, const struct stat& link)
{
    struct stat dir;
    if (fstat(folder, &dir) != 0) return false;
    bool sticky_shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !sticky_shared || link.st_uid == geteuid() || link.st_uid == dir.st_uid;
}

int open_folder(int at, const char* name)
{
    return openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Walks the path one name at a time from the folder it starts in, each
// folder opened without following a link, each link checked by may_follow
// and its names put in its place. Leaves pending.folder open on the target's
// folder and pending.name its name there (the file need not exist), and
// pending.target a path to it that passes no link. False with errno set.
bool walk_to_target(const std::string& path, PendingFile& pending)
{
    std::deque<std::string> names;
    push_names(names, path, false);
    bool absolute = path[0] == '/';
    std::string shown = absolute ? "" : ".";
    int folder = open_folder(AT_FDCWD, absolute ? "/" : ".");
    int links = 0;
    auto fail = [&](int error) {
        if (folder >= 0) close(folder);
        errno = error;
        return false;
    };
    if (folder < 0) return fail(errno);
    while (!names.empty()) {
        std::string name = names.front();
        names.pop_front();
        const bool last = names.empty();
        if (name == "..") {
            if (last) return fail(EISDIR);
            int up = open_folder(folder, "..");
            if (up < 0) return fail(errno);
            close(folder);
            folder = up;
            shown += "/..";
            continue;
        }
        struct stat st;
        if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (last && errno == ENOENT) {
                pending.name = name;   // a new file
                break;
            }
            return fail(errno);
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > MAX_LINKS) return fail(ELOOP);
            if (!may_follow(folder, st)) return fail(EACCES);
            std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
            ssize_t n = readlinkat(folder, name.c_str(), to.data(), to.size());
            if (n < 0) return fail(errno);
            if (n == 0) return fail(ENOENT);
            if (static_cast<size_t>(n) >= to.size()) return fail(ENAMETOOLONG);   // changed under us
            to.resize(static_cast<size_t>(n));
            if (last && names_a_folder(to)) return fail(EISDIR);
            push_names(names, to, true);
            if (names.empty()) return fail(EISDIR);   // a link to "/" or "."
            if (to[0] == '/') {
                int root = open_folder(AT_FDCWD, "/");
                if (root < 0) return fail(errno);
                close(folder);
                folder = root;
                shown = "";
            }
            continue;
        }
        if (last) {
            if (!S_ISREG(st.st_mode)) return fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
            pending.name = name;
            break;
        }
        if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR);
        int down = open_folder(folder, name.c_str());
        if (down < 0) return fail(errno);
        close(folder);
        folder = down;
        shown += "/" + name;
    }
    pending.folder = folder;
    pending.target = shown + "/" + pending.name;
    return true;
}

// The old file at the target, if there is one (a regular file by then).
bool old_file(const PendingFile& pending, struct stat& old)
{
    return fstatat(pending.folder, pending.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(old.st_mode);
}

// The mode a newly created file would get, or the old file's mode.
mode_t file_mode(const PendingFile& pending)
{
    struct stat old;
    if (old_file(pending, old)) return old.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Run by root, the replaced file keeps its owner and group (a new file is
// root's as usual); otherwise the file is ours, as any file we write.
bool keep_owner(int fd, const PendingFile& pending)
{
    struct stat old, now;
    if (geteuid() != 0 || !old_file(pending, old)) return true;
    if (fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid) return true;
    return fchown(fd, old.st_uid, old.st_gid) == 0;
}

// True when a descriptor can be given a name through /proc/self/fd (needed
// to link an unnamed file in without privileges where the kernel links a
// descriptor directly only for the privileged).
bool proc_links_work() { return access("/proc/self/fd", X_OK) == 0; }

// True when the kernel links the unnamed file behind fd in by the descriptor
// alone (newer kernels allow it to the process that opened the file): asked
// by linking it as ".", which exists, so nothing is made either way.
bool descriptor_links_work(int fd, int folder)
{
    return linkat(fd, "", folder, ".", AT_EMPTY_PATH) != 0 && errno == EEXIST;
}

constexpr char access_acl[] = "system.posix_acl_access";

bool is_acl(const char* attribute) { return std::strncmp(attribute, "system.posix_acl_", 17) == 0; }

// Where the old file's extended attributes are read: a descriptor of it,
// opened without following a link, or where it may not be read, its name
// through the folder held open (or its path where /proc is missing), so no
// link swapped into the path since can lead elsewhere.
class OldAttributes {
public:
    OldAttributes(const PendingFile& pending, const struct stat& old)
    {
        fd_ = openat(pending.folder, pending.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat opened;
        if (fd_ >= 0 && fstat(fd_, &opened) == 0 && opened.st_dev == old.st_dev && opened.st_ino == old.st_ino)
            return;
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        path_ = proc_links_work() ? "/proc/self/fd/" + std::to_string(pending.folder) + "/" + pending.name
                                  : pending.target;
    }
    ~OldAttributes()
    {
        if (fd_ >= 0) close(fd_);
    }
    OldAttributes(const OldAttributes&) = delete;
    OldAttributes& operator=(const OldAttributes&) = delete;
    ssize_t get(const char* name, void* value, size_t size) const
    {
        return fd_ >= 0 ? fgetxattr(fd_, name, value, size) : lgetxattr(path_.c_str(), name, value, size);
    }
    ssize_t list(char* names, size_t size) const
    {
        return fd_ >= 0 ? flistxattr(fd_, names, size) : llistxattr(path_.c_str(), names, size);
    }

private:
    int fd_ = -1;
    std::string path_;
};

// The replaced file's mode and extended attributes, its access control list
// among them, on the new one, as editors keep them; a new file gets the
// usual mode. An attribute of a kind only the system or root may set
// (security.*, trusted.*) that cannot be set is left out; an access control
// list that cannot be kept fails the save, since without it the mode's group
// bits would grant what its mask granted.
bool keep_mode_and_attributes(int fd, const PendingFile& pending)
{
    struct stat old;
    if (!old_file(pending, old)) return fchmod(fd, file_mode(pending)) == 0;
    OldAttributes from(pending, old);
    // Without a list of its own the old file's mode says it all: a list the
    // folder's default gave the new file would change what it grants.
    if (from.get(access_acl, nullptr, 0) < 0 && fremovexattr(fd, access_acl) != 0 && errno != ENODATA &&
        errno != ENOTSUP)
        return false;
    if (fchmod(fd, old.st_mode & 07777) != 0) return false;
    ssize_t size = from.list(nullptr, 0);
    if (size <= 0) return size == 0 || errno == ENOTSUP;
    std::vector<char> names(static_cast<size_t>(size) + 1, '\0');
    size = from.list(names.data(), names.size() - 1);
    if (size < 0) return errno == ENOTSUP;
    for (const char* name = names.data(); name < names.data() + size; name += std::strlen(name) + 1) {
        ssize_t length = from.get(name, nullptr, 0);
        std::vector<char> value(static_cast<size_t>(length > 0 ? length : 0) + 1);
        if (length >= 0) length = from.get(name, value.data(), value.size() - 1);
        bool kept = length >= 0 && fsetxattr(fd, name, value.data(), static_cast<size_t>(length), 0) == 0;
        const bool not_ours_to_set = errno == EPERM || errno == EACCES || errno == ENOTSUP || errno == ENODATA;
        if (!kept && (is_acl(name) || !not_ours_to_set))
            return false;
    }
    return true;
}

// The temporary file of the save under way (a named one, or the name an
// unnamed one takes for a moment before its rename), removed if INT, TERM,
// HUP or QUIT (which then still dumps its core) ends the program before it
// is renamed or abandoned. The name is kept in a fixed buffer because the
// handler may use only async-signal-safe calls.
const int cleanup_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int CLEANUP_SIGNALS = sizeof cleanup_signals / sizeof cleanup_signals[0];
char armed_name[4096];
volatile sig_atomic_t armed_folder = -1;
volatile sig_atomic_t armed = 0;
struct sigaction previous[CLEANUP_SIGNALS];
bool installed[CLEANUP_SIGNALS];

extern "C" void remove_temporary_on_signal(int sig)
{
    int saved_errno = errno;
    if (armed) {
        unlinkat(armed_folder, armed_name, 0);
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

void install_cleanup()
{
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

// ".NAME.XXXXXX" with six random letters, for a temporary name in the
// target's folder; armed for the cleanup (the handler reads it from
// armed_name) before anything of that name can exist.
bool arm_temporary_name(const PendingFile& pending, std::string& name)
{
    static unsigned long state = 0;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    state = state * 6364136223846793005UL + static_cast<unsigned long>(now.tv_nsec) + static_cast<unsigned long>(getpid());
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    name = "." + pending.name + ".";
    unsigned long bits = state;
    for (int i = 0; i < 6; ++i, bits /= 62) name += letters[bits % 62];
    if (name.size() >= sizeof armed_name) {
        errno = ENAMETOOLONG;
        return false;
    }
    armed = 0;
    std::memcpy(armed_name, name.c_str(), name.size() + 1);
    armed_folder = pending.folder;
    install_cleanup();
    armed = 1;
    return true;
}


bool unnamed_allowed = true;
bool descriptor_links_allowed = true;

// The new file's descriptor: unnamed where the file system allows (nothing
// of it is seen, nor left, until it is linked in), else under a fresh
// temporary name, which pending.temporary then holds.
int create_new_file(PendingFile& pending)
{
    int fd = unnamed_allowed ? openat(pending.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) : -1;
    if (fd >= 0) {
        pending.link_by_descriptor = descriptor_links_allowed && descriptor_links_work(fd, pending.folder);
        if (pending.link_by_descriptor || proc_links_work()) return fd;
        close(fd);
    }
    for (int tries = 0; tries < 100; ++tries) {
        std::string name;
        if (!arm_temporary_name(pending, name)) return -1;
        fd = openat(pending.folder, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            pending.temporary = name;
            return fd;
        }
        armed = 0;
        if (errno != EEXIST) break;
    }
    int saved_errno = errno;
    disarm_cleanup();
    errno = saved_errno;
    return -1;
}

// Gives the unnamed file behind fd a temporary name in the target's folder
// (pending.temporary): by the descriptor where the kernel allows it, else
// through /proc/self/fd.
bool link_unnamed(int fd, PendingFile& pending)
{
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    const bool direct = pending.link_by_descriptor;
    for (int tries = 0; tries < 100; ++tries) {
        std::string name;
        if (!arm_temporary_name(pending, name)) return false;
        if ((direct ? linkat(fd, "", pending.folder, name.c_str(), AT_EMPTY_PATH)
                    : linkat(AT_FDCWD, self, pending.folder, name.c_str(), AT_SYMLINK_FOLLOW)) == 0) {
            pending.temporary = name;
            return true;
        }
        armed = 0;
        if (errno != EEXIST) return false;
    }
    return false;
}

// Removes the temporary name, if any, keeping errno for the caller's report.
void remove_temporary(PendingFile& pending)
{
    int saved_errno = errno;
    if (!pending.temporary.empty()) unlinkat(pending.folder, pending.temporary.c_str(), 0);
    pending.temporary.clear();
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
    const int at = pending.folder;
    const char* target = pending.name.c_str();
    if (renameat2(at, temporary, at, target, RENAME_EXCHANGE) != 0) return false;
    struct stat old;
    if (fstatat(at, temporary, &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)) {
        unlinkat(at, temporary, 0);
        return true;
    }
    // Something other than a file took the old one's place meanwhile: put it back.
    renameat2(at, temporary, at, target, RENAME_EXCHANGE);
    return false;
}

void close_folder(PendingFile& pending)
{
    if (pending.folder >= 0) close(pending.folder);
    pending.folder = -1;
}

}  // namespace

void remove_pending_temporary_now()
{
    if (armed) {
        unlinkat(armed_folder, armed_name, 0);
        armed = 0;
    }
}

void report_oversized_writes() { signal(SIGXFSZ, SIG_IGN); }

void allow_unnamed_files(bool allowed) { unnamed_allowed = allowed; }

void allow_descriptor_links(bool allowed) { descriptor_links_allowed = allowed; }

bool begin_replace(const char* target, PendingFile& pending)
{
    abandon_replace(pending);
    pending = PendingFile{};
    if (target == nullptr || *target == '\0') {
        errno = ENOENT;
        return false;
    }
    const std::string path = target;
    if (names_a_folder(path)) {
        errno = EISDIR;
        return false;
    }
    if (!walk_to_target(path, pending)) return false;
    struct stat old;
    if (old_file(pending, old) && faccessat(pending.folder, pending.name.c_str(), W_OK, AT_EACCESS) != 0) {
        int saved_errno = errno;
        close_folder(pending);
        errno = saved_errno;
        return false;
    }
    int fd = create_new_file(pending);
    if (fd < 0) {
        int saved_errno = errno;
        close_folder(pending);
        errno = saved_errno;
        return false;
    }
    pending.file = fdopen(fd, "wb");
    if (pending.file == nullptr) {
        int saved_errno = errno;
        close(fd);
        remove_temporary(pending);
        close_folder(pending);
        errno = saved_errno;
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
    const bool unnamed = pending.temporary.empty();
    int fd = fileno(file);
    bool ok = std::fflush(file) == 0 && keep_owner(fd, pending) && keep_mode_and_attributes(fd, pending) &&
              (!sync_to_disk || fsync(fd) == 0);
    // An unnamed file is linked in through its descriptor, so one stays open
    // past the close that reports the last write errors.
    int kept = ok && unnamed ? dup(fd) : -1;
    if (ok && unnamed && kept < 0) ok = false;
    int saved_errno = errno;
    if (std::fclose(file) != 0) {
        if (ok) saved_errno = errno;
        ok = false;
    }
    errno = saved_errno;
    if (ok && unnamed) ok = link_unnamed(kept, pending);
    if (kept >= 0) {
        saved_errno = errno;
        close(kept);
        errno = saved_errno;
    }
    if (ok && ((!sync_to_disk && exchange_with_old(pending)) ||
               renameat(pending.folder, pending.temporary.c_str(), pending.folder, pending.name.c_str()) == 0)) {
        pending.temporary.clear();
        disarm_cleanup();
        close_folder(pending);
        return true;
    }
    remove_temporary(pending);
    close_folder(pending);
    return false;
}

void abandon_replace(PendingFile& pending)
{
    int saved_errno = errno;
    if (pending.file != nullptr) {
        std::fclose(pending.file);
        remove_temporary(pending);
    }
    pending.file = nullptr;
    close_folder(pending);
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
