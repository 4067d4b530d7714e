// The monitor: where the framebuffer is shown and where keys come from.
// Two variants, a window (monitor_sdl.cpp) and offscreen (monitor_offscreen.cpp);
// graphics_init picks one, and tests put a fake of their own in its place.
#pragma once

#include <string>

#include "platform/graphics/graphics.h"

struct Monitor {
    const char* name;
    // Starts showing the framebuffer in this mode; false with the reason why not.
    bool (*open)(const DisplayMode& mode, std::string& why);
    void (*close)();
    // Shows the framebuffer as it is now.
    void (*present)();
    // Shows the framebuffer, then waits for one key (KEY_NONE: no keyboard).
    int (*wait_key)();
    // True when the picture is in a window the user can see.
    bool shows_window;
};

extern const Monitor window_monitor;
extern const Monitor offscreen_monitor;

// The monitor graphics_init opened, or null while graphics is off.
const Monitor* current_monitor();
// Makes graphics_init use this monitor instead of choosing one (null: choose).
void monitor_override(const Monitor* monitor);
