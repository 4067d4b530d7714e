// The control socket's connections: accepted, read without waiting, each
// answered once and closed, and given up when they take too long.
#include "platform/terminal/control_server.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "platform/terminal/control_socket.h"

namespace host_internal {

namespace {

constexpr int control_request_ms = 1000;

// A control connection being read, never waited on: its request line as
// far as it came, and when it is given up.
struct ControlClient {
    int fd = -1;
    std::string line;
    int64_t deadline_ms = 0;
};

std::vector<ControlClient> clients;

void drop_client(size_t index)
{
    close(clients[index].fd);
    clients.erase(clients.begin() + static_cast<long>(index));
}

void accept_client(int, short revents, size_t)
{
    if (!(revents & POLLIN) || common.options.listen_fd < 0)
        return;
    int fd = control_accept(common.options.listen_fd, getuid());
    if (fd < 0)
        return;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    if (clients.size() >= most_control_clients)
        drop_client(0);
    clients.push_back({fd, {}, now_ms() + control_request_ms});
}

void answer(int fd, const std::string& request)
{
    const char* answer = "?";
    if (request == control_request_id) {
        answer = common.options.resident_id.c_str();
    } else if (request == control_request_remove) {
        // Removed before the answer goes out: whoever hears it finds no copy.
        become_plain_relay();
        answer = "0";
    }
    char line[64];
    int length = std::snprintf(line, sizeof line, "%s\n", answer);
    if (length > 0)
        send(fd, line, std::min<size_t>(static_cast<size_t>(length), sizeof line - 1), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// Reads what a connection has sent; answers it once the line is whole.
void serve_client(int fd, short, size_t index)
{
    // One given up since the poll began is not there any more.
    if (index >= clients.size() || clients[index].fd != fd)
        return;
    ControlClient& client = clients[index];
    char buffer[64];
    ssize_t n = read(client.fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) {
        drop_client(index);
        return;
    }
    client.line.append(buffer, static_cast<size_t>(n));
    size_t end = client.line.find('\n');
    if (end == std::string::npos) {
        if (client.line.size() > 63)
            drop_client(index);
        return;
    }
    answer(client.fd, client.line.substr(0, end));
    drop_client(index);
}

} // namespace

void control_server_watch(WatchTable& table)
{
    // Connections served from the last first, so that dropping one leaves
    // the places of those before it as they were; new ones accepted after.
    for (size_t i = clients.size(); i-- > 0;)
        table.add({clients[i].fd, POLLIN, serve_client, i});
    if (common.options.listen_fd >= 0)
        table.add({common.options.listen_fd, POLLIN, accept_client});
}

int64_t control_server_deadline()
{
    int64_t until = -1;
    for (const ControlClient& client : clients)
        until = until < 0 ? client.deadline_ms : std::min(until, client.deadline_ms);
    return until;
}

void control_server_on_time(int64_t now)
{
    for (size_t i = clients.size(); i-- > 0;)
        if (clients[i].deadline_ms <= now)
            drop_client(i);
}

void stop_listening()
{
    HostOptions& o = common.options;
    if (o.listen_fd >= 0) {
        close(o.listen_fd);
        o.listen_fd = -1;
        unlink(o.socket_path.c_str());
        if (!o.socket_dir_to_remove.empty())
            rmdir(o.socket_dir_to_remove.c_str());
    }
}

} // namespace host_internal
