// Going resident as the host of a new shell, and removing the resident copy
// through its control socket.
#include "calc/resident/install.h"

#include "calc/expr/console_text.h"
#include "calc/expr/error_report.h"
#include "calc/resident/help_text.h"
#include "calc/resident/popup.h"
#include "calc/resident/resident.h"
#include "platform/cli/visible_text.h"
#include "platform/terminal/control_socket.h"
#include "platform/terminal/hot_key.h"
#include "platform/terminal/resident_host.h"
#include "platform/terminal/terminal_probe.h"
#include "platform/tty/terminal_clues.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

// Chooses the hot keys for this terminal, starts the resident host and asks a running copy to go.
// hot_keys_here must run before resident_install to have its findings used: it leaves the chosen
// key, the help's wording and any keys typed during the probe in the variables below, and
// resident_install hands them to the host. Installing first asks the socket named by
// CORBISAL_RESIDENT for this id, then opens a control socket of its own and calls host_run.
// resident_remove sends its request to the socket that the same variable names.
const char resident_id[RESIDENT_ID_SIZE] = "corbisal";

namespace {

constexpr int answer_ms = 1000;

// An empty name means that no key has been chosen yet; resident_install tests for that.
SecondHotKey second_hot_key;
HotKeysHere keys_here{hot_keys_everywhere, ""};
std::string typed_during_probe;
TerminalFound terminal_here;

// std::getenv returns char*; this gives find_terminal a lookup that returns const char*.
const char* environment(const char* name) { return std::getenv(name); }

// User text for the help, which is code page 437: control characters shown
// visibly, UTF-8 taken back into the code page.
std::string shown_in_help(const std::string& text)
{
    std::string shown = visible_text(text);
    return locale_is_utf8() ? cp437_from_utf8(shown, '?') : shown;
}

// The key CORBISAL_HOTKEY names where it can arrive here, else F12; a note
// says why the named one is not used.
void choose_second_hot_key(std::string& note)
{
    const char* named = std::getenv("CORBISAL_HOTKEY");
    std::string reason;
    // A name that does not parse skips the block and keeps the parser's reason for the note; one
    // that parses must still be able to arrive at terminal_here, which therefore has to be set
    // before this call.
    if (named && *named && parse_hot_key_name(named, second_hot_key, reason)) {
        reason = why_hot_key_cannot_arrive(second_hot_key, terminal_here);
        if (reason.empty())
            return;
        reason = second_hot_key.name + " cannot reach CORBISAL here: " + reason;
    }
    if (named && *named)
        note = "CORBISAL_HOTKEY=" + shown_in_help(named) + ": " + shown_in_help(reason) + ". " +
               default_second_hot_key + " is the hot key instead.";
    // This also overwrites a named key that parsed but was turned down above.
    parse_hot_key_name(default_second_hot_key, second_hot_key, reason);
}

struct WaitNote {
    TerminalKind kind;
    const char* text;
};

constexpr WaitNote wait_notes[] = {
    {TerminalKind::tmux, "Inside tmux, Esc closes the box only after tmux's escape-time, 500 ms "
                         "unless set shorter: 'set -sg escape-time 10' in ~/.tmux.conf."},
    {TerminalKind::screen, "Inside GNU screen, Esc closes the box only when screen stops waiting for "
                           "the rest of a key sequence: 'maptimeout 10' in ~/.screenrc shortens the wait."},
};

// The control socket named by CORBISAL_RESIDENT, or empty.
std::string resident_socket()
{
    // A std::string must not be built from a null pointer, so an unset variable becomes empty
    // text.
    const char* path = std::getenv("CORBISAL_RESIDENT");
    return path ? path : "";
}

// The screen as the help left it: cleared, then the help text, with the
// line ends the terminal made of it.
std::string screen_after_help()
{
    std::string screen = "\033[H\033[2J";
    std::string help = help_text(keys_here.phrase, keys_here.notes);
    // A bare newline moves down without going back to the first column, so "a\nb" has to become
    // "a\r\nb".
    for (char c : locale_is_utf8() ? utf8_from_cp437(help) : help) {
        if (c == '\n')
            screen += '\r';
        screen += c;
    }
    return screen;
}

} // namespace

HotKeysHere hot_keys_here()
{
    // Starting afresh keeps the phrase and notes of an earlier call out of this one.
    keys_here = HotKeysHere{hot_keys_everywhere, ""};
    terminal_here = find_terminal(environment, false, false);
    // Off a terminal nothing can be asked, so the general phrase stays and the note is dropped,
    // but the second hot key is still chosen.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::string ignored;
        choose_second_hot_key(ignored);
        return keys_here;
    }
    // The terminal's names first; it is asked only where they leave a doubt.
    TerminalClues clues = terminal_clues(environ);
    bool tells = clues.key_reports == Clue::yes;
    // Modified keys are reported where the terminal's names tell it, or
    // where it says so when asked.
    bool kitty_answered = false, modify_other_keys = tells;
    typed_during_probe.clear();
    if (clues.key_reports == Clue::ask) {
        // The probe works on the bare descriptors, so text still held by stdio must go out before
        // it.
        std::fflush(stdout);
        TerminalReport report = probe_terminal(STDIN_FILENO, STDOUT_FILENO, terminal_answer_ms);
        typed_during_probe = report.typed;
        tells = tells_ctrl_shift_m(report, clues.tmux, clues.vte);
        kitty_answered = report.kitty;
        modify_other_keys = report.modify_other_keys;
    }
    // Looked up again with what the probe found, because choose_second_hot_key judges by
    // terminal_here.
    terminal_here = find_terminal(environment, kitty_answered, modify_other_keys);
    std::string note;
    choose_second_hot_key(note);
    keys_here.phrase = second_hot_key.name;
    if (terminal_here.kind != TerminalKind::screen && tells)
        keys_here.phrase += " (or Shift-Ctrl-M)";
    keys_here.notes = note;
    // The newline between notes is what help_text splits on, so a key note and a tmux note become
    // two paragraphs.
    for (const WaitNote& w : wait_notes)
        if (w.kind == terminal_here.kind)
            keys_here.notes += (keys_here.notes.empty() ? "" : "\n") + std::string(w.text);
    return keys_here;
}

int resident_install()
{
    // From here a report is drawn in the pop-up's box and no longer ends the program, which would
    // take the host down with it.
    set_report_display(show_report_lines);
    clear_exit_on_report();

    std::string path = resident_socket();
    std::string reply;
    // A socket that does not answer, or answers with another id, does not stop the installation.
    // The 1 returned here is the value install_resident_copy reports as already loaded; the other
    // failures start at 2.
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
            // Only a directory made by this call is removed; one that was there before is left
            // alone.
            if (created)
                rmdir(dir.c_str());
        } else if (created) {
            options.socket_dir_to_remove = dir;
        }
    }
    // Covers a missing directory as well as a failed listen; the first relies on listen_fd
    // starting out negative.
    if (options.listen_fd < 0) {
        std::fprintf(stderr, "corbisal: no control socket: %s\n", visible_text(reason).c_str());
        return install_no_control_socket;
    }
    const char* shell = std::getenv("SHELL");
    options.command = {shell && *shell ? shell : "/bin/sh"};
    options.resident_id = resident_id;
    options.pop_up = pop_up;
    options.inside_tmux = std::getenv("TMUX") != nullptr;
    options.plain_terminal = terminal_is_plain(environ);
    options.hot_key = hot_key_for(hot_shift_mask, hot_scan_code);
    if (second_hot_key.name.empty()) {
        std::string ignored;
        choose_second_hot_key(ignored);
    }
    options.second_hot_key = second_hot_key;
    options.typed_ahead = typed_during_probe;
    options.initial_screen = screen_after_help();
    // Flushed before the host takes the terminal, so that buffered text cannot turn up later in
    // the shell's screen.
    std::fflush(stdout);
    std::fflush(stderr);
    host_run(options); // returns only when the shell could not be started
    // Saved at once, since the clean-up calls below can change errno. The socket file goes before
    // its directory because rmdir removes only an empty one.
    int e = errno;
    close(options.listen_fd);
    unlink(options.socket_path.c_str());
    if (!options.socket_dir_to_remove.empty())
        rmdir(options.socket_dir_to_remove.c_str());
    std::fprintf(stderr, "corbisal: cannot start %s: %s\n", visible_text(options.command[0]).c_str(),
                 std::strerror(e));
    return install_no_shell;
}

int resident_remove()
{
    std::string path = resident_socket();
    std::string reply;
    if (path.empty() || !control_ask(path, control_request_remove, reply, answer_ms))
        return 2;
    // atoi gives 0 for text that is no number, and 0 means removed, so such a reply must be caught
    // first. The -1 matches no removal message but still makes the exit status 1; a reply of "3"
    // is returned as 3.
    if (reply.empty() || reply.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::atoi(reply.c_str());
}
