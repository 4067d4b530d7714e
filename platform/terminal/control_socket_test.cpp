// The control socket: a private directory, and peers of other users refused.
#include "platform/terminal/control_socket.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/socket.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs the control socket functions against real directories, listeners and, when root, processes
// of another user. Files go under a ScratchDir, which is removed when the test ends, except for
// one directory that has to lie directly under /tmp. Where a request needs an answer, a Server
// accepts and echoes it on its own thread while the test plays the client. XDG_RUNTIME_DIR and
// TMPDIR belong to the whole process, so tests that set them clear them again and cannot run side
// by side in one process.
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
        // The thread uses fd and refused through this, so the Server must stay where it was built
        // until the thread is joined.
        thread = std::thread([this, connections] {
            for (int i = 0; i < connections;) {
                pollfd p{fd, POLLIN, 0};
                // Five seconds without a connection, or a failed poll, ends the thread, so that
                // the join in the destructor cannot hang on a client that never came.
                if (poll(&p, 1, 5000) <= 0)
                    return;
                // A refused peer uses up one of the expected connections too; with connections at
                // 1, a single refusal ends the loop.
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
        // Joined before the close, since the thread still polls and accepts on fd.
        thread.join();
        close(fd);
    }
};

TEST(ControlSocket, DirectoryIsPrivateAndFresh)
{
    ScratchDir scratch;
    // The session running the tests may have a private XDG_RUNTIME_DIR, which would be chosen
    // before TMPDIR.
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", scratch.path.c_str(), 1);
    // A directory with the name of the user id, taken first by anyone,
    // stops nothing.
    std::string taken = scratch.path + "/corbisal-" + std::to_string(getuid());
    mkdir(taken.c_str(), 0777);
    std::string reason;
    bool created = false;
    std::string dir = control_directory(reason, created);
    ASSERT_NE(dir, "") << reason;
    EXPECT_TRUE(created);
    // rfind from position 0 finds only a match at the very start, so this checks the prefix: the
    // taken name, a dash, then the random part.
    EXPECT_EQ(dir.rfind(taken + "-", 0), 0u) << dir;
    struct stat st;
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());
    bool again = false;
    // A second call makes another directory rather than finding the first one again.
    EXPECT_NE(control_directory(reason, again), dir);
    // A private XDG_RUNTIME_DIR is used as it is; one others may enter is not.
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    EXPECT_EQ(control_directory(reason, created), dir);
    // created was still true from the first call, so this also checks that the function clears it.
    EXPECT_FALSE(created);
    // With 0755 other users may enter, so the directory no longer counts as private and a fresh
    // one is made under TMPDIR.
    chmod(dir.c_str(), 0755);
    EXPECT_NE(control_directory(reason, created), dir);
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("TMPDIR");
}

TEST(ControlSocket, FoldersTooLongForASocketAddressArePassedOver)
{
    ScratchDir scratch;
    // A private folder whose sockets would not fit an address.
    std::string deep = scratch.path;
    // The scratch path has 24 characters and each round adds 17: after four rounds it has 92,
    // still below 107, and the fifth makes it 109. The folder alone is then past the limit, before
    // any socket name is added.
    while (deep.size() < control_path_limit)
        deep += "/long-folder-name";
    std::filesystem::create_directories(deep);
    chmod(deep.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    setenv("TMPDIR", deep.c_str(), 1);
    std::string reason;
    bool created = false;
    std::string dir = control_directory(reason, created);
    // Cleared before the first ASSERT, which leaves the test at once when it fails and would hand
    // the long paths on to later tests.
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("TMPDIR");
    ASSERT_NE(dir, "") << reason;
    EXPECT_TRUE(created);
    // With both variables passed over, /tmp is the last choice.
    EXPECT_EQ(dir.rfind("/tmp/corbisal-" + std::to_string(getuid()) + "-", 0), 0u) << dir;
    std::string socket = dir + "/corbisal-" + std::to_string(getpid()) + ".sock";
    int fd = control_listen(socket);
    EXPECT_GE(fd, 0) << socket;
    // This directory is outside the scratch directory, so it is removed by hand, the socket first
    // because rmdir takes only an empty directory.
    close(fd);
    unlink(socket.c_str());
    rmdir(dir.c_str());
}

TEST(ControlSocket, StaleSocketsOfDeadHostsAreRemoved)
{
    ScratchDir scratch;
    setenv("TMPDIR", scratch.path.c_str(), 1);
    // The names must fit corbisal-*.sock, or the cleanup would pass over both files and prove
    // nothing.
    std::string live = scratch.path + "/corbisal-1.sock";
    std::string dead = scratch.path + "/corbisal-2.sock";
    int live_fd = control_listen(live);
    int dead_fd = control_listen(dead);
    ASSERT_GE(live_fd, 0);
    ASSERT_GE(dead_fd, 0);
    close(dead_fd); // as a host killed with SIGKILL leaves it
    // A directory of a dead host under the temporary directory goes too.
    std::string reason;
    bool created = false;
    unsetenv("XDG_RUNTIME_DIR");
    std::string old_dir = control_directory(reason, created);
    // Closing a listening socket leaves its file behind, so old_dir now looks like that of a
    // killed host.
    close(control_listen(old_dir + "/corbisal-3.sock"));
    // The scratch directory is both the directory given and the temporary directory, so one call
    // covers the loose sockets and old_dir.
    control_remove_stale(scratch.path);
    EXPECT_EQ(access(live.c_str(), F_OK), 0);
    EXPECT_NE(access(dead.c_str(), F_OK), 0);
    EXPECT_NE(access(old_dir.c_str(), F_OK), 0);
    close(live_fd);
    unsetenv("TMPDIR");
}

TEST(ControlSocket, APathTooLongSaysSo)
{
    // Cleared so that an ENAMETOOLONG left by an earlier call cannot pass for this one's.
    errno = 0;
    EXPECT_EQ(control_listen("/tmp/" + std::string(200, 'x')), -1);
    EXPECT_EQ(errno, ENAMETOOLONG);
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
        // The server sent "got ID" and a newline; the reply comes back without the newline.
        EXPECT_EQ(reply, "got ID");
    }
    std::string reply;
    // The Server has closed its descriptor at the end of the block, but the socket file is still
    // there, so this asks a path nobody listens on; the next line asks one that does not exist.
    EXPECT_FALSE(control_ask(path, "ID", reply, 200));
    EXPECT_FALSE(control_ask(scratch.path + "/none.sock", "ID", reply, 200));
}

// A process of another user (root dropping to nobody) gets no answer, even
// where the socket file itself would let it connect.
TEST(ControlSocket, OtherUsersAreRefused)
{
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to run a process as another user";
    passwd* nobody = getpwnam("nobody");
    if (!nobody)
        GTEST_SKIP() << "no user nobody";
    ScratchDir scratch;
    // mkdtemp makes the directory 0700, which would stop the other user before the socket and
    // leave the check of the user id untested.
    chmod(scratch.path.c_str(), 0755);
    std::string open_path = scratch.path + "/open.sock";
    int fd = control_listen(open_path);
    ASSERT_GE(fd, 0);
    // Connecting needs write permission on the socket file; with it given to everyone, the refusal
    // has to come from control_accept.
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
        // The groups go first and the user id last, because a process that has given up root may
        // no longer change its groups.
        if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
            _exit(10);
        std::string reply;
        bool open_answered = control_ask(open_path, "ID", reply, 2000);
        bool private_answered = control_ask(private_path, "ID", reply, 500);
        // _exit keeps the child from running the destructors and the rest of the test program,
        // which would remove the scratch directory under the parent. The status holds one bit for
        // each socket, so 3 would mean that both answered.
        _exit((open_answered ? 1 : 0) | (private_answered ? 2 : 0));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the open socket answered, 2: the private one did";
    close(private_fd);
    // Joined here so that refused is final, and read without a race. A joined thread cannot be
    // joined again, so an empty one takes its place for the destructor.
    server.thread.join();
    server.thread = std::thread([] {});
    EXPECT_EQ(server.refused, 1);

    // The other way round: a socket that another user listens on, named to
    // this user's client, is not believed.
    std::string shared = scratch.path + "/shared";
    mkdir(shared.c_str(), 0777);
    // mkdir's mode is cut down by the umask; chmod gives the other user the write permission
    // needed to create a socket here.
    chmod(shared.c_str(), 0777);
    std::string theirs = shared + "/theirs.sock";
    // The pipe tells the parent when the child is listening; asking earlier could fail merely
    // because the socket was not there yet.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t server_pid = fork();
    ASSERT_GE(server_pid, 0);
    if (server_pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
            _exit(10);
        int listen_fd = control_listen(theirs);
        (void)!write(ready[1], listen_fd >= 0 ? "x" : "n", 1);
        for (;;) {
            // This server checks no user id and answers every peer, so a False from control_ask
            // comes from the client's own check of who is listening.
            int peer = accept(listen_fd, nullptr, nullptr);
            if (peer < 0)
                _exit(0);
            (void)!write(peer, "corbisal\n", 9);
            close(peer);
        }
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'x') << "the other user could not listen";
    std::string reply;
    EXPECT_FALSE(control_ask(theirs, "ID", reply, 1000));
    // The child accepts for ever, so it is killed, then waited for so that no zombie stays.
    kill(server_pid, SIGKILL);
    waitpid(server_pid, nullptr, 0);
}

} // namespace
