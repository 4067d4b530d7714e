// Ctrl-Break: SIGINT runs the installed handler; break_chain then ends the
// process the way SIGINT does by default.
#include <csignal>
#include <cstdlib>

#include "platform/monitor/break.h"
#include "platform/graphics/graphics.h"

namespace {

void (*break_handler)() = nullptr;
volatile sig_atomic_t raising = 0;       // raise_break is under way
volatile sig_atomic_t asynchronous = 0;  // the handler runs for an outside SIGINT

extern "C" void on_interrupt(int)
{
    if (!raising)
        asynchronous = 1;
    if (break_handler)
        break_handler();
    asynchronous = 0;
}

void set_interrupt_action(void (*action)(int))
{
    struct sigaction sa {};
    sa.sa_handler = action;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
}

}  // namespace

void install_break_handler(void (*handler)())
{
    break_handler = handler;
    set_interrupt_action(handler ? on_interrupt : SIG_DFL);
}

void raise_break()
{
    raising = 1;
    raise(SIGINT);
    raising = 0;
}

bool break_is_asynchronous()
{
    return asynchronous != 0;
}

void break_chain()
{
    graphics_term();  // in case the handler has not: text mode, terminal back
    set_interrupt_action(SIG_DFL);
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
    raise(SIGINT);
    std::_Exit(128 + SIGINT);
}
