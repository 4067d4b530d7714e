// The monitor: where the framebuffer is shown and where keys come from.
// Three variants, a window (monitor_sdl.cpp), the terminal (monitor_terminal.cpp)
// and offscreen (monitor_offscreen.cpp); graphics_init picks one, and tests put
// a fake of their own in its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
extern const Monitor terminal_monitor;
extern const Monitor offscreen_monitor;

// The monitor graphics_init opened, or null while graphics is off.
const Monitor* current_monitor();
// Makes graphics_init use this monitor instead of choosing one (null: choose).
void monitor_override(const Monitor* monitor);
// Makes graphics_init open the monitor of this name ("window", "terminal",
// "offscreen") and no other; null or empty: the first that works of the window,
// the terminal (standard input and output both one) and offscreen. False for
// an unknown name.
bool monitor_choose(const char* name);

// The window monitor's picture, for tests. Which framebuffer pixel window
// pixel (x, y), counted from the top left of a width x height window, shows;
// false in the black border around the 4:3 picture.
bool window_source_pixel(int x, int y, int width, int height, int& fx, int& fy);
// The window's pixels as 0xRRGGBB, top row first, read back through SDL.
bool window_read_pixels(std::vector<uint32_t>& rgb, int& width, int& height);
// The colour the window shows a colour index in.
uint32_t window_colour(int index);
// Resizes the window, as the user might.
void window_set_size(int width, int height);
