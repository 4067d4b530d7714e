// Opening and closing the graphics screen, and the state it sets.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/graphics/font_data.h"
#include "platform/graphics/drawn_text.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/column_memo.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/monitor.h"

// Opening a screen looks up the display mode, closes the previous screen, sizes the framebuffer
// and fills the shared drawing globals, and only then opens a monitor. That monitor stays current
// until graphics_term closes it. The override, headless and chooser settings are read only during
// opening, so changing one leaves an already open monitor in place.
GBox display_box{0, 0, 639, 479};
GBox char_box{0, 0, 7, 15};
int colour_table[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
DisplayType display_type = DISPLAY_NONE;
const DisplayMode* display_mode = nullptr;
Framebuffer framebuffer;

namespace {

const Monitor* opened = nullptr;
const Monitor* override_monitor = nullptr;
MonitorChooser chooser = nullptr;
bool headless = false;

// Offscreen with no keyboard: everything is drawn, nothing is shown. The
// screen of tests and of a run that only saves, and the only one there is
// until a chooser of real monitors is installed.
bool open_headless(const DisplayMode&, std::string&) { return true; }
void close_headless() {}
void present_headless() {}
int no_key() { return KEY_NONE; }
const Monitor headless_monitor = {"headless", open_headless, close_headless,
                                  present_headless, no_key, false, nullptr};

const unsigned char* font_of_height(int height)
{
    switch (height) {
    case 8: return font_8x8;
    case 14: return font_8x14;
    default: return font_8x16;
    }
}

// Tries the override, then headless, then the chooser. The first that is set decides: if it fails
// the result is null, with no fall back to the next, and the reason in why is dropped.
const Monitor* open_monitor(const DisplayMode& mode)
{
    std::string why;
    if (override_monitor)
        return override_monitor->open(mode, why) ? override_monitor : nullptr;
    if (headless)
        return headless_monitor.open(mode, why) ? &headless_monitor : nullptr;
    // The chooser's monitor is taken as already opened; open is not called on it here.
    if (chooser)
        return chooser(mode);
    return headless_monitor.open(mode, why) ? &headless_monitor : nullptr;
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
    // Closed only after the mode is found, so an unknown name leaves the current screen as it was.
    graphics_term();

    framebuffer.width = mode->width;
    framebuffer.height = mode->height;
    // Works as a mask when colours is a power of two: 16 gives 15, 2 gives 1.
    framebuffer.colour_mask = static_cast<uint8_t>(mode->colours - 1);
    framebuffer.cell_height = mode->cell_height;
    framebuffer.font = font_of_height(mode->cell_height);
    framebuffer.pixels = PixelVector(static_cast<size_t>(mode->width) * mode->height);
    drawn_glyphs_clear();
    remember_columns(columns_remembered);  // a new screen: nothing known of it

    // Corners are inclusive, so a width of 640 ends at 639.
    display_box = {0, 0, static_cast<int16_t>(mode->width - 1),
                   static_cast<int16_t>(mode->height - 1)};
    char_box = {0, 0, static_cast<int16_t>(mode->cell_width - 1),
                static_cast<int16_t>(mode->cell_height - 1)};
    // With 2 colours the entries alternate 0 and 1; entry 7 is then replaced by the mode's
    // foreground.
    for (int i = 0; i < 16; ++i)
        colour_table[i] = i & framebuffer.colour_mask;
    colour_table[0] = 0;
    colour_table[7] = mode->foreground;
    display_type = mode->type;
    display_mode = mode;

    opened = open_monitor(*mode);
    if (opened && real_display() && opened->opened)
        opened->opened();
    // The framebuffer and boxes keep the new mode's sizes even when opening fails.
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
        // Cleared before close, so a nested graphics_term cannot close the monitor twice.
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

// Keeps the pointer, so the monitor must outlive its use; null removes the override.
void monitor_override(const Monitor* monitor)
{
    override_monitor = monitor;
}

void monitor_install_chooser(MonitorChooser choose)
{
    chooser = choose;
}
