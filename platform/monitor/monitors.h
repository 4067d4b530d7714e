// The real monitors: a window (monitor_sdl.cpp), the terminal
// (monitor_terminal.cpp) and offscreen (monitor_offscreen.cpp), and the rule
// that picks one of them for graphics_init.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/monitor.h"

extern const Monitor window_monitor;
extern const Monitor terminal_monitor;
extern const Monitor offscreen_monitor;

// Makes graphics_init open the monitor of this name ("window", "terminal",
// "offscreen", or one way of the terminal's: "kitty", "sixel", "cells",
// "text") and no other; null or empty: the first that works of the window,
// the terminal (standard input and output both one) and offscreen. False for
// an unknown name. Either way the real monitors are installed from now on.
bool monitor_choose(const char* name);

// Makes the terminal monitor draw in this way whatever the terminal answers;
// false for a name that is none of "kitty", "sixel", "cells" and "text".
bool terminal_monitor_force(const char* way);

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
