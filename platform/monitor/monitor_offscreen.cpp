// The offscreen monitor: everything is drawn, nothing is shown. Keys come
// from the terminal on standard input when there is one (raw_terminal.h).
#include <cstdio>
#include <string>

#include "platform/monitor/keyboard.h"
#include "platform/monitor/monitors.h"
#include "platform/monitor/raw_terminal.h"

namespace {

bool open_offscreen(const DisplayMode&, std::string& why)
{
    if (!raw_terminal_start())
        return true;
    static bool told = false;  // once a run, however often graphics starts
    if (!told)
        std::fprintf(stderr, "%s: %s, drawing offscreen; keys come from this terminal\n",
                     program_invocation_short_name, why.empty() ? "no window" : why.c_str());
    told = true;
    return true;
}

void close_offscreen()
{
    raw_terminal_stop();
}

void present_offscreen() {}

int terminal_key()
{
    return raw_terminal_key();
}


}  // namespace

const Monitor offscreen_monitor = {"offscreen", open_offscreen, close_offscreen,
                                   present_offscreen, terminal_key, false, nullptr};

