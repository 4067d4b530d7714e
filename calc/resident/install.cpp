// Going resident as the host of a new shell, and removing the resident copy
// through its control socket.
#include "calc/resident/install.h"

#include "calc/expr/console_text.h"
#include "calc/expr/error_report.h"
#include "calc/resident/help_text.h"
#include "calc/resident/popup.h"
#include "calc/resident/resident.h"
#include "platform/terminal/control_socket.h"
#include "platform/terminal/resident_host.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

const char resident_id[RESIDENT_ID_SIZE] = "corbisal";

namespace {

constexpr int answer_ms = 1000;

// The control socket named by CORBISAL_RESIDENT, or empty.
std::string resident_socket()
{
    const char* path = std::getenv("CORBISAL_RESIDENT");
    return path ? path : "";
}

// The screen as the help left it: cleared, then the help text, with the
// line ends the terminal made of it.
std::string screen_after_help()
{
    std::string screen = "\033[H\033[2J";
    for (char c : locale_is_utf8() ? cp437_to_utf8(help_text()) : help_text()) {
        if (c == '\n')
            screen += '\r';
        screen += c;
    }
    return screen;
}

} // namespace

int resident_install()
{
    set_report_display(show_report_lines);
    clear_exit_on_report();

    std::string path = resident_socket();
    std::string reply;
    if (!path.empty() && control_ask(path, control_request_id, reply, answer_ms) &&
        reply == resident_id)
        return 1;

    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("corbisal: going resident needs a terminal on standard input and output\n", stderr);
        return install_not_a_terminal;
    }
    std::string reason;
    std::string dir = control_directory(reason);
    HostOptions options;
    if (!dir.empty()) {
        options.socket_path = dir + "/corbisal-" + std::to_string(getpid()) + ".sock";
        options.listen_fd = control_listen(options.socket_path);
        if (options.listen_fd < 0)
            reason = options.socket_path + ": " + std::strerror(errno);
    }
    if (options.listen_fd < 0) {
        std::fprintf(stderr, "corbisal: no control socket: %s\n", reason.c_str());
        return install_no_control_socket;
    }
    const char* shell = std::getenv("SHELL");
    options.command = {shell && *shell ? shell : "/bin/sh"};
    options.resident_id = resident_id;
    options.pop_up = pop_up;
    options.inside_tmux = std::getenv("TMUX") != nullptr;
    options.hot_key = hot_key_for(hot_shift_mask, hot_scan_code);
    options.initial_screen = screen_after_help();
    std::fflush(stdout);
    std::fflush(stderr);
    host_run(options); // returns only when the shell could not be started
    int e = errno;
    close(options.listen_fd);
    unlink(options.socket_path.c_str());
    std::fprintf(stderr, "corbisal: cannot start %s: %s\n", options.command[0].c_str(), std::strerror(e));
    return install_no_shell;
}

int resident_remove()
{
    std::string path = resident_socket();
    std::string reply;
    if (path.empty() || !control_ask(path, control_request_remove, reply, answer_ms))
        return 2;
    if (reply.empty() || reply.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::atoi(reply.c_str());
}
