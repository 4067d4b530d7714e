// Ctrl-Break: SIGINT runs the installed handler; break_chain then ends the
// process the way SIGINT does by default.
#include <csignal>
#include <cstdlib>

#include "platform/graphics/break.h"

namespace {

void (*break_handler)() = nullptr;

extern "C" void on_interrupt(int)
{
    if (break_handler)
        break_handler();
}

}  // namespace

void install_break_handler(void (*handler)())
{
    break_handler = handler;
    struct sigaction action {};
    action.sa_handler = handler ? on_interrupt : SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

void break_chain()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
    raise(SIGINT);
    std::_Exit(128 + SIGINT);
}
