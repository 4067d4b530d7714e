// Raw terminals in a few fixed slots that signal handlers can read, put
// back on every way out.
#include "platform/tty/raw_mode.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Makes terminals raw and puts their settings back on a normal end, at exit or from a signal
// handler. raw_mode_begin saves the settings in a free slot, raw_mode_change applies raw ones,
// raw_mode_pause puts the saved ones back but keeps the slot, and raw_mode_end also frees it. All
// ways back go through put_back, which acts on a raw slot only, so repeated calls do nothing more.
// A paused slot is taken but not marked raw.
enum SlotState : int { slot_free, slot_raw, slot_paused };

// Fixed storage, so that a handler needs no allocation. The state and the length are volatile
// sig_atomic_t because handlers read them while ordinary code may be changing them.
struct Slot {
    volatile sig_atomic_t state = slot_free;
    int fd = -1;
    int end_when = TCSADRAIN;
    termios saved{};
    int out_fd = -1;
    char leave[8192];
    volatile sig_atomic_t leave_length = 0;
};

constexpr int slot_count = 4;
Slot slots[slot_count];
bool guards_installed = false;

const int fatal_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
const int ending_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
struct sigaction fatal_previous[NSIG];

void put_back(Slot& s)
{
    if (s.state != slot_raw)
        return;
    s.state = slot_paused;
    // The leaving bytes go out ahead of the settings; with TCSADRAIN on the same terminal,
    // tcsetattr waits until they have been transmitted.
    if (s.out_fd >= 0)
        write_whole(s.out_fd, s.leave, static_cast<size_t>(s.leave_length));
    tcsetattr(s.fd, s.end_when, &s.saved);
}

bool any_in_use()
{
    for (const Slot& s : slots)
        if (s.state != slot_free)
            return true;
    return false;
}

// A fault still leaves the terminal as it was found; the fault then takes
// its course: a real one happens again on return, a sent one is sent again.
extern "C" void on_fatal_signal(int sig, siginfo_t* info, void*)
{
    int saved = errno;
    raw_mode_end_all();
    sigaction(sig, &fatal_previous[sig], nullptr);
    // A code of 0 or below marks a signal sent by a process, as by kill or raise. Returning would
    // not repeat it, so it is raised again and arrives once this handler returns.
    if (info->si_code <= 0)
        raise(sig);
    errno = saved;
}

extern "C" void on_ending_signal(int sig)
{
    raw_mode_end_all();
    // With the default action back, the raised signal ends the process, and its parent sees which
    // signal it was.
    signal(sig, SIG_DFL);
    raise(sig);
}

extern "C" void at_exit()
{
    raw_mode_end_all();
}

void install_guards()
{
    // Once only: a second pass would store on_fatal_signal as its own predecessor, and a fault
    // would then repeat without end.
    if (!guards_installed) {
        guards_installed = true;
        std::atexit(at_exit);
        struct sigaction fatal{};
        fatal.sa_sigaction = on_fatal_signal;
        fatal.sa_flags = SA_SIGINFO;
        sigemptyset(&fatal.sa_mask);
        for (int sig : fatal_signals)
            sigaction(sig, &fatal, &fatal_previous[sig]);
    }
    // The ending signals only where nothing else handles them: a program
    // with handlers of its own puts the terminal back from them.
    for (int sig : ending_signals) {
        struct sigaction old{};
        sigaction(sig, nullptr, &old);
        // sa_handler means something only without SA_SIGINFO, as the two handler fields may share
        // storage. An ignored signal, as under nohup, stays ignored.
        if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL)
            signal(sig, on_ending_signal);
    }
}

void remove_ending_guards()
{
    for (int sig : ending_signals) {
        struct sigaction now{};
        sigaction(sig, nullptr, &now);
        // A handler the program installed in the meantime is left in place.
        if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == on_ending_signal)
            signal(sig, SIG_DFL);
    }
}

// Also turns away the -1 of a failed raw_mode_begin, so callers may pass it on.
bool valid(int handle)
{
    return handle >= 0 && handle < slot_count && slots[handle].state != slot_free;
}

} // namespace

termios raw_settings(const termios& cooked, RawUse use)
{
    termios t = cooked;
    if (use == RawUse::relay) {
        cfmakeraw(&t);
    } else {
        // ISIG goes only for answers: there a 0x1C byte is read as data instead of raising
        // SIGQUIT. Output flags stay as they were, unlike with cfmakeraw.
        t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN | (use == RawUse::answers ? ISIG : 0));
        t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    }
    // A blocking read waits for at least one byte, with no timer.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

int raw_mode_begin(int fd, RawUse use, int when, int end_when)
{
    termios saved;
    if (!isatty(fd) || tcgetattr(fd, &saved) != 0)
        return -1;
    for (int i = 0; i < slot_count; ++i) {
        Slot& s = slots[i];
        if (s.state != slot_free)
            continue;
        install_guards();
        s.fd = fd;
        s.end_when = end_when;
        s.saved = saved;
        s.out_fd = -1;
        s.leave_length = 0;
        // Not raw yet: should the change below fail, raw_mode_end frees the slot without touching
        // the terminal.
        s.state = slot_paused;
        if (!raw_mode_change(i, use, when)) {
            raw_mode_end(i);
            return -1;
        }
        return i;
    }
    return -1;
}

bool raw_mode_change(int handle, RawUse use, int when)
{
    if (!valid(handle))
        return false;
    Slot& s = slots[handle];
    // Built from the saved settings, not the current ones, so changing from one use to another
    // carries no flags over.
    termios raw = raw_settings(s.saved, use);
    if (tcsetattr(s.fd, when, &raw) != 0)
        return false;
    s.state = slot_raw;
    return true;
}

const termios& raw_mode_saved(int handle)
{
    static const termios none{};
    return valid(handle) ? slots[handle].saved : none;
}

void raw_mode_set_leave(int handle, int out_fd, std::string_view bytes)
{
    if (!valid(handle))
        return;
    Slot& s = slots[handle];
    // Handlers read the length: it is cleared while the bytes change.
    s.leave_length = 0;
    // Bytes past the buffer's 8192 are dropped.
    size_t n = bytes.size() < sizeof s.leave ? bytes.size() : sizeof s.leave;
    std::memcpy(s.leave, bytes.data(), n);
    s.out_fd = out_fd;
    s.leave_length = static_cast<sig_atomic_t>(n);
}

void raw_mode_pause(int handle)
{
    if (valid(handle))
        put_back(slots[handle]);
}

void raw_mode_end(int handle)
{
    if (!valid(handle))
        return;
    put_back(slots[handle]);
    slots[handle].state = slot_free;
    // The ending handlers go with the last slot; the fatal ones stay installed.
    if (!any_in_use())
        remove_ending_guards();
}

void raw_mode_end_all()
{
    // Last slot first: if slot 1 was begun on a terminal slot 0 had already made raw, slot 0's
    // original settings are applied last.
    for (int i = slot_count; i-- > 0;)
        put_back(slots[i]);
}

void write_whole(int fd, const char* bytes, size_t length)
{
    while (length > 0) {
        ssize_t n = write(fd, bytes, length);
        if (n < 0 && errno == EINTR)
            continue;
        // Other errors end the write silently, with the rest unsent; a short write goes on from
        // where it stopped.
        if (n <= 0)
            return;
        bytes += n;
        length -= static_cast<size_t>(n);
    }
}
