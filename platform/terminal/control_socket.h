// The resident copy's control socket: a Unix-domain socket in a directory
// only the user can enter, serving peers of the user's own id only.
#pragma once
#include <string>
#include <sys/types.h>

// XDG_RUNTIME_DIR, else a 0700 directory under the temporary directory
// named for the user id (created when missing, refused when it belongs to
// someone else or others may enter it). Empty, with a reason, on failure.
std::string control_directory(std::string &reason);

// A listening socket at path (an old socket file there is replaced); -1 on failure.
int control_listen(const std::string &path);

// Accepts one connection; returns its descriptor, or -1 when there was none
// or the peer runs under another user id than allowed_uid (closed at once).
int control_accept(int listen_fd, uid_t allowed_uid);

// Reads one request line (up to a newline, at most 63 bytes) within the
// time limit; false when none came.
bool control_read_line(int fd, std::string &line, int timeout_ms);

// Connects to path, sends request and a newline, and reads one reply line.
// False when no process answers within the time limit.
bool control_ask(const std::string &path, const std::string &request, std::string &reply,
                 int timeout_ms);
