// Opening and closing the graphics screen, and the state it sets.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/graphics/font_data.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/column_memo.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/monitor.h"
#include "platform/graphics/speaker.h"

GBox display_box{0, 0, 639, 479};
GBox char_box{0, 0, 7, 15};
int colour_table[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
DisplayType display_type = DISPLAY_NONE;
const DisplayMode* display_mode = nullptr;
Framebuffer framebuffer;

extern const Monitor headless_monitor;

namespace {

const Monitor* opened = nullptr;
const Monitor* override_monitor = nullptr;
const Monitor* chosen_monitor = nullptr;
bool headless = false;

const Monitor* const choosable[] = {&window_monitor, &terminal_monitor, &offscreen_monitor};

const unsigned char* font_of_height(int height)
{
    switch (height) {
    case 8: return font_8x8;
    case 14: return font_8x14;
    default: return font_8x16;
    }
}

const Monitor* open_monitor(const DisplayMode& mode)
{
    std::string why;
    if (override_monitor)
        return override_monitor->open(mode, why) ? override_monitor : nullptr;
    if (headless)
        return headless_monitor.open(mode, why) ? &headless_monitor : nullptr;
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

bool real_display()
{
    return !override_monitor && !headless;
}

}  // namespace

int graphics_init()
{
    const char* name = std::getenv("FG_DISPLAY");
    const DisplayMode* mode = find_display_mode(name && *name ? name : "VGA12");   // set but empty: unset
    if (!mode)
        return 0;
    graphics_term();

    framebuffer.width = mode->width;
    framebuffer.height = mode->height;
    framebuffer.colour_mask = static_cast<uint8_t>(mode->colours - 1);
    framebuffer.cell_height = mode->cell_height;
    framebuffer.font = font_of_height(mode->cell_height);
    framebuffer.pixels = PixelVector(static_cast<size_t>(mode->width) * mode->height);
    remember_columns(columns_remembered);  // a new screen: nothing known of it

    display_box = {0, 0, static_cast<int16_t>(mode->width - 1),
                   static_cast<int16_t>(mode->height - 1)};
    char_box = {0, 0, static_cast<int16_t>(mode->cell_width - 1),
                static_cast<int16_t>(mode->cell_height - 1)};
    for (int i = 0; i < 16; ++i)
        colour_table[i] = i & framebuffer.colour_mask;
    colour_table[0] = 0;
    colour_table[7] = mode->foreground;
    display_type = mode->type;
    display_mode = mode;

    opened = open_monitor(*mode);
    // The sound device (about 100 ms to open) serves only a window; in a
    // terminal the beep is the terminal's bell.
    if (opened && real_display() && opened->shows_window)
        speaker_prepare();
    if (!opened) {
        display_mode = nullptr;
        display_type = DISPLAY_NONE;
        return 0;
    }
    return 1;
}

void graphics_term()
{
    if (opened) {
        const Monitor* m = opened;
        opened = nullptr;
        m->close();
    }
}

bool graphics_in_window()
{
    return opened && opened->shows_window;
}

void graphics_headless(bool on)
{
    headless = on;
}

const Monitor* current_monitor()
{
    return opened;
}

void monitor_override(const Monitor* monitor)
{
    override_monitor = monitor;
}

bool monitor_choose(const char* name)
{
    chosen_monitor = nullptr;
    if (!name || !*name)
        return true;
    for (const Monitor* m : choosable)
        if (std::strcmp(m->name, name) == 0)
            chosen_monitor = m;
    return chosen_monitor != nullptr;
}
