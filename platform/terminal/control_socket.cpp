// The control socket of the resident copy.
#include "platform/terminal/control_socket.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The path must leave room for its terminating zero, so one exactly as long as sun_path is
// refused. errno is set so that callers can report this like a failed system call.
bool make_address(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Uses lstat, so a symbolic link is refused even when it leads to a good directory. Any permission
// for group or others fails: 0700 passes, 0750 does not.
bool private_directory(const std::string& dir, std::string& reason)
{
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0) {
        reason = dir + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0) {
        reason = dir + ": not a private directory of this user";
        return false;
    }
    return true;
}

// Whether a socket named corbisal-PID.sock in dir fits an address.
bool socket_fits(const std::string& dir)
{
    return dir.size() + control_socket_name_room <= control_path_limit;
}

// TMPDIR, else /tmp; /tmp too when a socket under TMPDIR would not fit an
// address.
std::string temporary_directory()
{
    const char* tmp = std::getenv("TMPDIR");
    if (!tmp || !*tmp)
        return "/tmp";
    // mkdtemp adds "/corbisal-UID-XXXXXX" before the socket's name.
    std::string folder = std::string(tmp) + "/corbisal-" + std::to_string(getuid()) + "-XXXXXX";
    // The pattern is measured, not TMPDIR itself; mkdtemp replaces the X letters in place, so the
    // final name has the same length.
    return socket_fits(folder) ? tmp : "/tmp";
}

// True when a socket file has no listener behind it any more.
bool is_stale_socket(const std::string& path)
{
    sockaddr_un address;
    if (!make_address(path, address))
        return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Only a refused connection proves that nobody listens; after any other error the file is left
    // alone. A live host merely sees a connection that closes without a request.
    bool stale = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
                 errno == ECONNREFUSED;
    close(fd);
    return stale;
}

bool starts_with(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Removes a file only if its name, its type, its owner and a failed connection all mark it as a
// leftover of this user.
void remove_stale_sockets(const std::string& dir)
{
    DIR* d = opendir(dir.c_str());
    if (!d)
        return;
    while (dirent* entry = readdir(d)) {
        std::string name = entry->d_name;
        if (starts_with(name, "corbisal-") && name.size() > 5 && name.compare(name.size() - 5, 5, ".sock") == 0) {
            std::string path = dir + "/" + name;
            struct stat st;
            if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid() &&
                is_stale_socket(path))
                unlink(path.c_str());
        }
    }
    closedir(d);
}

} // namespace

// Returns the directory for the socket, or an empty string on failure. The reason may also be
// filled when XDG_RUNTIME_DIR was passed over and a folder was then made, so judge by the result.
// created tells the caller that the folder is new and has to be removed later.
std::string control_directory(std::string& reason, bool& created)
{
    created = false;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An XDG_RUNTIME_DIR too long to hold the socket's address is passed
    // over, as one that is not private is.
    if (runtime && *runtime && socket_fits(runtime)) {
        std::string dir = runtime;
        if (private_directory(dir, reason))
            return dir;
    }
    std::string pattern = temporary_directory() + "/corbisal-" + std::to_string(getuid()) + "-XXXXXX";
    // mkdtemp writes the chosen name into the pattern and makes the folder with mode 0700, which
    // private_directory accepts later.
    if (!mkdtemp(pattern.data())) {
        reason = pattern + ": " + std::strerror(errno);
        return {};
    }
    created = true;
    return pattern;
}

// Clears the given directory first, then the folders that earlier copies of this user made for
// themselves in the temporary directory.
void control_remove_stale(const std::string& dir)
{
    remove_stale_sockets(dir);
    std::string tmp = temporary_directory();
    std::string prefix = "corbisal-" + std::to_string(getuid()) + "-";
    DIR* d = opendir(tmp.c_str());
    if (!d)
        return;
    while (dirent* entry = readdir(d)) {
        std::string name = entry->d_name;
        std::string path = tmp + "/" + name;
        std::string why;
        // The directory in use is skipped: while its socket is not there yet it may be empty, and
        // rmdir would take it away.
        if (starts_with(name, prefix) && path != dir && private_directory(path, why)) {
            remove_stale_sockets(path);
            rmdir(path.c_str()); // only when nothing is left in it
        }
    }
    closedir(d);
}

// Returns the listening descriptor, or -1. It does not block, so accepting returns at once even if
// the client has gone since the poll.
int control_listen(const std::string& path)
{
    sockaddr_un address;
    if (!make_address(path, address))
        return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    // bind fails when the name exists, so any file there goes first, without a check whether a
    // host still listens on it.
    unlink(path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 32) != 0) {
        close(fd);
        return -1;
    }
    // bind created the file with the permissions the umask left; this narrows them to the owner.
    chmod(path.c_str(), 0600);
    return fd;
}

// A peer of another user is closed unanswered, and the caller sees the same -1 as for a failed
// accept. The new descriptor does not inherit the listener's non-blocking mode; the caller sets
// that itself.
int control_accept(int listen_fd, uid_t allowed_uid)
{
    int fd = accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return -1;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != allowed_uid) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads byte by byte, so nothing after the newline is consumed. A line may have at most 62
// characters: the 63rd ends the loop with false. The timeout applies to each wait for a byte, not
// to the whole line, and on false the line may hold a part.
bool control_read_line(int fd, std::string& line, int timeout_ms)
{
    line.clear();
    while (line.size() < 63) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0)
            return false;
        char c;
        ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        if (c == '\n')
            return true;
        line += c;
    }
    return false;
}

// Sends one request and reads one line, both passed without their newline. A short send counts as
// failure, and the reply is only meaningful when the result is true.
bool control_ask(const std::string& path, const std::string& request, std::string& reply,
                 int timeout_ms)
{
    sockaddr_un address;
    if (!make_address(path, address))
        return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = false;
    ucred peer{};
    socklen_t size = sizeof peer;
    // Only a host of this user is believed, wherever the path points.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid()) {
        std::string text = request + '\n';
        ok = send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size()) &&
             control_read_line(fd, reply, timeout_ms);
    }
    close(fd);
    return ok;
}
