// Pixel graphics surface: a framebuffer of colour indices with the drawing
// operations the chart program uses, shown in a window when one can be opened.
// Coordinates are signed 16-bit pixels, origin bottom left, y upward; boxes and
// lines include both ends. Tests draw offscreen (FG_DISPLAY picks the mode).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graphics/framebuffer.h"

struct GBox {
    int16_t x1, y1, x2, y2;
};

enum WriteMode : int { MODE_REPLACE = 0, MODE_XOR = 3 };

// Display types, one per family of FG_DISPLAY names.
enum DisplayType : int {
    DISPLAY_NONE = 0,
    DISPLAY_HERC,
    DISPLAY_CGAHIRES,
    DISPLAY_CGAMEDRES,
    DISPLAY_EGACOLOR,
    DISPLAY_EGAMONO,
    DISPLAY_VGA11,
    DISPLAY_VGA12,
    DISPLAY_VGA13,
    DISPLAY_SVGA800,
    DISPLAY_TOSHIBA,
    DISPLAY_8514A,
};

// One row of the display-mode table.
struct DisplayMode {
    const char* name;       // without the FG_ prefix, upper case
    DisplayType type;
    int width, height;
    int colours;
    int foreground;         // colour_table[7]
    int cell_width, cell_height;
    double pixel_height;    // pixel proportions: height and width in one unit
    double pixel_width;
};

// State valid between a successful graphics_init and graphics_term.
extern GBox display_box;
extern GBox char_box;
extern int colour_table[16];
extern DisplayType display_type;
extern const DisplayMode* display_mode;

// Looks a FG_DISPLAY value up (any case, FG_ prefix optional); null if unknown.
const DisplayMode* find_display_mode(const char* name);

// Opens the display chosen by FG_DISPLAY (unset or empty: VGA12). Nonzero on success.
// The screen starts cleared to colour 0. In a window when a window system
// answers, else in the terminal when stdin and stdout are one, else offscreen
// (keys from the terminal when stdin is one); monitor_choose forces one.
int graphics_init();
// Back to text mode: closes the window, if any. Safe to call more than once.
void graphics_term();
// True while the picture is shown in a window.
bool graphics_in_window();
// graphics_init draws offscreen with no keyboard, whatever the environment
// (no window, no terminal): for tests, and for a run that only saves.
void graphics_headless(bool on);

// The drawing operations clip everything to the screen; the mask argument
// (always -1, all planes) is ignored, and a mode other than MODE_XOR
// replaces. Colours keep only the bits the mode's colours have. Boxes with
// x1 > x2 or y1 > y2 draw nothing; line types outside 0..9 are solid;
// read_dot off the screen gives 0.

void fill_box(int colour, int mode, int mask, const GBox& box);
void draw_line_clipped(int colour, int mode, int mask, int line_type,
                       const GBox& line, const GBox& clip);
// A point of a run of joined lines: the line from it to the next point is of
// its line type.
struct GJoinPoint {
    int16_t x, y;
    int16_t line_type;
};
// The n - 1 lines joining each point to the next, each drawn in turn as
// draw_line_clipped draws it (patterned from its own start).
void draw_joined_lines(int colour, int mode, int mask, const GJoinPoint* points, int n,
                       const GBox& clip);
// Each side patterned from its own start (left or bottom end); each corner
// pixel is drawn once, so an outline in exclusive-or drawn twice is gone.
void draw_box_outline(int colour, int mode, int mask, int line_type,
                      const GBox& box, const GBox& clip);
void draw_dot(int colour, int mode, int mask, int x, int y);
// Sets the pixels of the box where an 8 x 8 pattern anchored to the screen
// has a 1 (byte x mod 8, bit 0x80 >> (y mod 8)) to colour, and those where it
// has a 0 to background, or leaves them when background is -1.
void fill_pattern_box(int colour, int background, int mode, int mask, const uint8_t pattern[8],
                      const GBox& box);
// Inline: the picture writers read the whole screen through it, a pixel at
// a time.
inline int read_dot(int x, int y)
{
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(framebuffer.width) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(framebuffer.height))
        return 0;
    return framebuffer.pixels[static_cast<size_t>(y) * static_cast<size_t>(framebuffer.width) +
                              static_cast<size_t>(x)];
}
// The 8-pixel-wide cell's pixel squares turn about its lower-left corner
// (x, y) by rotation quarter turns counter-clockwise (taken modulo 4): the
// cell covers x..x+7, y..y+h-1 upright, x-h..x-1, y..y+7 at one turn.
void draw_char(int colour, int mode, int mask, int rotation, int x, int y,
               unsigned char character, const GBox& clip);
void draw_string(int colour, int mode, int mask, int rotation, int x, int y,
                 const char* text, const GBox& clip);
// Angles counter-clockwise from the +x axis, seen from the centre; from
// start counter-clockwise to end; a span of 3600 or more is the whole ellipse.
void draw_arc(int colour, int mode, int mask, int cx, int cy, int rx, int ry,
              int start, int end, const GBox& clip);
// Fills the pixels 4-connected to (x, y) that are not of the boundary colour.
void flood_fill(int x, int y, int fill_colour, int boundary_colour);

struct SavedBox;
// A copy of the box's pixels; null when memory is short.
SavedBox* fg_save(const GBox& box);
// Puts the pixels back and frees the handle.
void restore_box(SavedBox* saved);
