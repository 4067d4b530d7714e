// The control socket: a private directory, and peers of other users refused.
#include "platform/terminal/control_socket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct ScratchDir {
    std::string path;
    ScratchDir()
    {
        char pattern[] = "/tmp/control_test_XXXXXX";
        path = mkdtemp(pattern);
    }
    ~ScratchDir() { std::filesystem::remove_all(path); }
};

// Answers requests until told to stop; counts the peers it refused.
struct Server {
    int fd;
    int refused = 0;
    std::thread thread;
    explicit Server(int listen_fd, int connections) : fd(listen_fd)
    {
        thread = std::thread([this, connections] {
            for (int i = 0; i < connections;) {
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 5000) <= 0)
                    return;
                ++i;
                int peer = control_accept(fd, getuid());
                if (peer < 0) {
                    ++refused;
                    continue;
                }
                std::string line;
                if (control_read_line(peer, line, 1000)) {
                    std::string reply = "got " + line + "\n";
                    (void)!write(peer, reply.data(), reply.size());
                }
                close(peer);
            }
        });
    }
    ~Server()
    {
        thread.join();
        close(fd);
    }
};

TEST(ControlSocket, DirectoryIsPrivate)
{
    ScratchDir scratch;
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", scratch.path.c_str(), 1);
    std::string reason;
    std::string dir = control_directory(reason);
    ASSERT_EQ(dir, scratch.path + "/corbisal-" + std::to_string(getuid())) << reason;
    struct stat st;
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // One that others may enter is refused.
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(control_directory(reason), "");
    EXPECT_NE(reason.find("not a private directory"), std::string::npos);
    // A private XDG_RUNTIME_DIR is used as it is.
    chmod(dir.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    EXPECT_EQ(control_directory(reason), dir);
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("TMPDIR");
}

TEST(ControlSocket, RequestAndReply)
{
    ScratchDir scratch;
    std::string path = scratch.path + "/s.sock";
    int fd = control_listen(path);
    ASSERT_GE(fd, 0);
    {
        Server server(fd, 1);
        std::string reply;
        EXPECT_TRUE(control_ask(path, "ID", reply, 2000));
        EXPECT_EQ(reply, "got ID");
    }
    std::string reply;
    EXPECT_FALSE(control_ask(path, "ID", reply, 200));
    EXPECT_FALSE(control_ask(scratch.path + "/none.sock", "ID", reply, 200));
}

// A process of another user (root dropping to nobody) gets no answer, even
// where the socket file itself would let it connect.
TEST(ControlSocket, OtherUsersAreRefused)
{
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to run a process as another user";
    passwd *nobody = getpwnam("nobody");
    if (!nobody)
        GTEST_SKIP() << "no user nobody";
    ScratchDir scratch;
    chmod(scratch.path.c_str(), 0755);
    std::string open_path = scratch.path + "/open.sock";
    int fd = control_listen(open_path);
    ASSERT_GE(fd, 0);
    chmod(open_path.c_str(), 0777);
    // The socket in a private directory cannot even be reached.
    std::string private_dir = scratch.path + "/private";
    mkdir(private_dir.c_str(), 0700);
    std::string private_path = private_dir + "/p.sock";
    int private_fd = control_listen(private_path);
    ASSERT_GE(private_fd, 0);
    chmod(private_path.c_str(), 0777);

    Server server(fd, 1);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
            _exit(10);
        std::string reply;
        bool open_answered = control_ask(open_path, "ID", reply, 2000);
        bool private_answered = control_ask(private_path, "ID", reply, 500);
        _exit((open_answered ? 1 : 0) | (private_answered ? 2 : 0));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the open socket answered, 2: the private one did";
    close(private_fd);
    server.thread.join();
    server.thread = std::thread([] {});
    EXPECT_EQ(server.refused, 1);
}

} // namespace
