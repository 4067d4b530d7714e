// The window monitor: the framebuffer shown in an SDL2 window.
#include <string>

#include "platform/graphics/keyboard.h"
#include "platform/graphics/monitor.h"

namespace {

bool open_window(const DisplayMode&, std::string& why)
{
    why = "windows are not supported yet";
    return false;
}
void close_window() {}
void present_window() {}
int window_key() { return KEY_NONE; }

}  // namespace

const Monitor window_monitor = {"window", open_window, close_window, present_window,
                                window_key, true};
