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
#include "platform/terminal/terminal_probe.h"
#include "platform/tty/terminal_clues.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

const char resident_id[RESIDENT_ID_SIZE] = "corbisal";

namespace {

constexpr int answer_ms = 1000;

SecondHotKey second_hot_key;
std::string hot_key_name = "Shift-Ctrl-M";
std::string typed_during_probe;

void choose_second_hot_key()
{
    const char* named = std::getenv("CORBISAL_HOTKEY");
    std::string reason;
    if (named && *named && parse_hot_key_name(named, second_hot_key, reason))
        return;
    if (named && *named)
        std::fprintf(stderr, "corbisal: CORBISAL_HOTKEY=%s: %s; %s is the hot key instead\n", named,
                     reason.c_str(), default_second_hot_key);
    parse_hot_key_name(default_second_hot_key, second_hot_key, reason);
}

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
    std::string help = help_text(hot_key_name);
    for (char c : locale_is_utf8() ? utf8_from_cp437(help) : help) {
        if (c == '\n')
            screen += '\r';
        screen += c;
    }
    return screen;
}

} // namespace

std::string hot_key_name_here()
{
    choose_second_hot_key();
    hot_key_name = "Shift-Ctrl-M";
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return hot_key_name;
    // The terminal's names first; it is asked only where they leave a doubt.
    TerminalClues clues = terminal_clues(environ);
    bool tells = clues.key_reports == Clue::yes;
    typed_during_probe.clear();
    if (clues.key_reports == Clue::ask) {
        std::fflush(stdout);
        TerminalReport report = probe_terminal(STDIN_FILENO, STDOUT_FILENO, terminal_answer_ms);
        typed_during_probe = report.typed;
        tells = tells_ctrl_shift_m(report, clues.tmux, clues.vte);
    }
    if (!tells)
        hot_key_name = second_hot_key.name;
    return hot_key_name;
}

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
    bool created = false;
    std::string dir = control_directory(reason, created);
    HostOptions options;
    if (!dir.empty()) {
        control_remove_stale(dir);
        options.socket_path = dir + "/corbisal-" + std::to_string(getpid()) + ".sock";
        options.listen_fd = control_listen(options.socket_path);
        if (options.listen_fd < 0) {
            reason = options.socket_path + ": " + std::strerror(errno);
            if (errno == ENAMETOOLONG)
                reason += " (a socket address holds " + std::to_string(control_path_limit) + " bytes at most)";
            if (created)
                rmdir(dir.c_str());
        } else if (created) {
            options.socket_dir_to_remove = dir;
        }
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
    options.plain_terminal = terminal_is_plain(environ);
    options.hot_key = hot_key_for(hot_shift_mask, hot_scan_code);
    if (second_hot_key.name.empty())
        choose_second_hot_key();
    options.second_hot_key = second_hot_key;
    options.typed_ahead = typed_during_probe;
    options.initial_screen = screen_after_help();
    std::fflush(stdout);
    std::fflush(stderr);
    host_run(options); // returns only when the shell could not be started
    int e = errno;
    close(options.listen_fd);
    unlink(options.socket_path.c_str());
    if (!options.socket_dir_to_remove.empty())
        rmdir(options.socket_dir_to_remove.c_str());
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
