// The resident copy's control socket: a Unix-domain socket in a directory
// only the user can enter, serving peers of the user's own id only.
#pragma once
#include <cstddef>
#include <string>
#include <sys/types.h>

// XDG_RUNTIME_DIR when it is a private directory of this user and short
// enough for a socket's address; else a fresh 0700 directory under the
// temporary directory (TMPDIR when short enough, else /tmp)
// named corbisal-UID-XXXXXX, made by this call, so that no one can have
// taken it before (created is then set: the caller removes it at the end).
// Clients find it through the socket path they are given. Empty, with a
// reason, on failure.
std::string control_directory(std::string& reason, bool& created);

// Removes what hosts killed without a chance to clean up left: sockets
// named corbisal-*.sock in dir that nobody listens on, and directories of
// such hosts under the temporary directory.
void control_remove_stale(const std::string& dir);

// The longest socket path an address holds.
constexpr size_t control_path_limit = 107;
// Room a socket's name takes in its directory: "/corbisal-" and a process
// id of up to ten digits, ".sock".
constexpr size_t control_socket_name_room = 25;

// A listening socket at path (an old socket file there is replaced); -1 on
// failure with errno (ENAMETOOLONG when the path does not fit an address).
int control_listen(const std::string& path);

// Accepts one connection; returns its descriptor, or -1 when there was none
// or the peer runs under another user id than allowed_uid (closed at once).
int control_accept(int listen_fd, uid_t allowed_uid);

// Reads one request line (up to a newline, at most 63 bytes) within the
// time limit; false when none came.
bool control_read_line(int fd, std::string& line, int timeout_ms);

// Connects to path, sends request and a newline, and reads one reply line.
// False when no process of this user answers within the time limit.
bool control_ask(const std::string& path, const std::string& request, std::string& reply,
                 int timeout_ms);
