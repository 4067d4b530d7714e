// Which real monitor graphics_init opens: the one the user named, else a
// window, else the terminal, else offscreen.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/monitor/monitors.h"

namespace {

const Monitor* chosen_monitor = nullptr;

const Monitor* const choosable[] = {&window_monitor, &terminal_monitor, &offscreen_monitor};

const Monitor* open_real_monitor(const DisplayMode& mode)
{
    std::string why;
    if (chosen_monitor) {
        if (chosen_monitor->open(mode, why))
            return chosen_monitor;
        // The user asked for this one: no other in its place, and not the
        // display-mode message that a failed start otherwise brings.
        std::fprintf(stderr, "%s: cannot show the %s monitor: %s\n", program_invocation_short_name,
                     chosen_monitor->name, why.c_str());
        std::exit(1);
    }
    if (window_monitor.open(mode, why))
        return &window_monitor;
    // The picture in the terminal, when keys and picture can both go there.
    std::string terminal_why;
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && terminal_monitor.open(mode, terminal_why))
        return &terminal_monitor;
    // Offscreen tells the user why there is no window.
    return offscreen_monitor.open(mode, why) ? &offscreen_monitor : nullptr;
}

}  // namespace

bool monitor_choose(const char* name)
{
    monitor_install_chooser(open_real_monitor);
    chosen_monitor = nullptr;
    if (!name || !*name)
        return true;
    for (const Monitor* m : choosable)
        if (std::strcmp(m->name, name) == 0)
            chosen_monitor = m;
    if (!chosen_monitor && terminal_monitor_force(name))
        chosen_monitor = &terminal_monitor;
    return chosen_monitor != nullptr;
}
