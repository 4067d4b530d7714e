// The monitor: where the framebuffer is shown and where keys come from. The
// raster layer knows only this interface; the real monitors (a window, the
// terminal, offscreen) live in platform/monitor, whose chooser graphics_init
// calls once installed. Tests put a fake of their own in its place.
#pragma once

#include <string>

#include "platform/graphics/graphics.h"

constexpr int KEY_NONE = -1;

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
    // Called once the monitor is open on a real display (may be null).
    void (*opened)();
};

// The monitor graphics_init opened, or null while graphics is off.
const Monitor* current_monitor();
// Makes graphics_init use this monitor instead of choosing one (null: choose).
void monitor_override(const Monitor* monitor);

// Opens the monitor for a mode, or returns null; installed by the monitor
// layer (monitor_choose). With none installed graphics_init draws offscreen
// with no keyboard.
using MonitorChooser = const Monitor* (*)(const DisplayMode& mode);
void monitor_install_chooser(MonitorChooser choose);
