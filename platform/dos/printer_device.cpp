// The printer device on Linux: files are created directly, PRN and LPT1 are
// handed to the print spooler started with posix_spawn (no shell).
#include "platform/dos/printer_device.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

// Gives files and the spooler one interface: a descriptor to write to, plus a process id when a
// spooler reads the other end. An output is opened, written and closed in that order, and the
// close is what collects the spooler's verdict.
extern char** environ;

std::vector<std::string> spooler_command = {"lp", "-o", "raw"};

bool is_printer_device(const char* name)
{
    static const char* const devices[] = {"PRN", "LPT1"};
    size_t length = std::strlen(name);
    // Drops one colon only: "PRN::" still ends in a colon and matches nothing.
    if (length > 0 && name[length - 1] == ':') --length;
    for (const char* device : devices) {
        // The lengths must agree first, or "LPT" would match the start of "LPT1".
        if (length == std::strlen(device) && strncasecmp(name, device, length) == 0) return true;
    }
    return false;
}

namespace {

bool start_spooler(PrinterOutput& out)
{
    if (spooler_command.empty()) return false;
    int pipe_fds[2];
    // Without close-on-exec the spooler would inherit the write end and never see the end of its
    // input. The copy made by dup2 does not carry the flag.
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
    std::vector<char*> argv;
    for (std::string& word : spooler_command) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int result = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[0]);
    if (result != 0) {
        close(pipe_fds[1]);
        // posix_spawnp returns its error number instead of setting errno.
        errno = result;
        return false;
    }
    // A spooler that ends early must give a write error, not kill us.
    std::signal(SIGPIPE, SIG_IGN);
    out.fd = pipe_fds[1];
    out.spooler = pid;
    return true;
}

}  // namespace

bool open_printer_output(const char* name, PrinterOutput& out)
{
    out = PrinterOutput{};
    if (is_printer_device(name)) return start_spooler(out);
    out.fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return out.fd >= 0;
}

bool write_printer_output(PrinterOutput& out, const void* data, size_t n)
{
    const char* p = static_cast<const char*>(data);
    // A write may take only part of the data, so the loop goes on from where it stopped.
    while (n > 0) {
        ssize_t written = write(out.fd, p, n);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += written;
        n -= size_t(written);
    }
    return true;
}

bool close_printer_output(PrinterOutput& out)
{
    bool ok = true;
    // Closing comes before the wait: the spooler reads until end of input, and waiting first could
    // hang forever.
    if (out.fd >= 0 && close(out.fd) != 0) ok = false;
    out.fd = -1;
    if (out.spooler > 0) {
        int status = 0;
        while (waitpid(out.spooler, &status, 0) < 0) {
            if (errno != EINTR) {
                ok = false;
                break;
            }
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
        // Resetting both members makes a second close do nothing.
        out.spooler = -1;
    }
    return ok;
}
