// Starting a program on a new pseudo-terminal.
#include "platform/terminal/pty_spawn.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Opens a pseudo-terminal pair, forks, and runs argv in the child with the slave side as its
// controlling terminal. The parent waits on a pipe that carries errno if exec fails and closes
// empty if it succeeds. Failure returns false with errno set and leaves child untouched; on
// success the caller takes over the master descriptor and the pid. argv must hold at least the
// program's name.
bool pty_spawn(const std::vector<std::string> &argv, const termios* settings, int rows, int cols,
               const std::vector<std::string> &environment, PtyChild& child)
{
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, settings, &ws) != 0)
        return false;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The child writes the error of a failed exec here; a successful exec
    // closes it with nothing written.
    int exec_error[2];
    if (pipe2(exec_error, O_CLOEXEC) != 0) {
        // close may change errno, so the cause is saved across the cleanup.
        int e = errno;
        close(master);
        close(slave);
        errno = e;
        return false;
    }
    pid_t pid = fork();
    if (pid < 0) {
        int e = errno;
        close(master);
        close(slave);
        close(exec_error[0]);
        close(exec_error[1]);
        errno = e;
        return false;
    }
    if (pid == 0) {
        close(master);
        // Only a session leader without a controlling terminal can acquire one, so setsid comes
        // before TIOCSCTTY.
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        // A slave numbered 0 to 2 is itself a standard stream and must stay open.
        if (slave > 2)
            close(slave);
        // putenv keeps the pointer instead of copying; the strings last until exec in the child's
        // copy of memory.
        for (const std::string& e : environment)
            putenv(const_cast<char*>(e.c_str()));
        sigset_t none;
        // Blocked and ignored signals stay so across exec, so both the mask and the handlers are
        // reset.
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCHLD, SIGPIPE, SIGQUIT, SIGTSTP})
            signal(sig, SIG_DFL);
        close(exec_error[0]);
        execvp(args[0], args.data());
        int e = errno;
        if (write(exec_error[1], &e, sizeof e) < 0) {
        }
        // _exit skips the exit handlers and stdio buffers copied from the parent.
        _exit(127);
    }
    close(slave);
    // While the parent held this end open, the read below would never see end of file.
    close(exec_error[1]);
    int child_errno = 0;
    ssize_t got;
    do
        got = read(exec_error[0], &child_errno, sizeof child_errno);
    while (got < 0 && errno == EINTR);
    close(exec_error[0]);
    if (got == static_cast<ssize_t>(sizeof child_errno)) {
        // Reaps the failed child so that it does not remain a zombie.
        waitpid(pid, nullptr, 0);
        close(master);
        errno = child_errno;
        return false;
    }
    // Keeps programs started later from inheriting the master.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    child.master = master;
    child.pid = pid;
    return true;
}

void pty_set_size(int master, int rows, int cols)
{
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    // When the size changes, the kernel sends SIGWINCH to the terminal's foreground process group.
    ioctl(master, TIOCSWINSZ, &ws);
}
