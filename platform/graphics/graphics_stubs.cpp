// Placeholders for the graphics layer until it is built; removed with it.
#include <csignal>
#include <cstdlib>

#include "platform/graphics/break.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/keyboard.h"
#include "platform/graphics/speaker.h"

// Defines the graphics, keyboard and speaker calls so that they do nothing: opening reports
// success, reads give colour 0, a save gives null and a wait for a key returns KEY_NONE at once.
// The state keeps the fixed values set here.
GBox display_box{0, 0, 639, 479};
GBox char_box{0, 0, 7, 15};
int colour_table[16] = {0, 0, 0, 0, 0, 0, 0, 7};
DisplayType display_type = DISPLAY_VGA12;
// Stays null even after graphics_init has returned 1, so callers must test it before use.
const DisplayMode* display_mode = nullptr;

const DisplayMode* find_display_mode(const char*) { return nullptr; }
int graphics_init() { return 1; }
void graphics_term() {}
void fill_box(int, int, int, const GBox&) {}
void draw_line_clipped(int, int, int, int, const GBox&, const GBox&) {}
void draw_box_outline(int, int, int, int, const GBox&, const GBox&) {}
void draw_dot(int, int, int, int, int) {}
int read_dot(int, int) { return 0; }
void draw_char(int, int, int, int, int, int, unsigned char, const GBox&) {}
void draw_string(int, int, int, int, int, int, const char*, const GBox&) {}
void draw_arc(int, int, int, int, int, int, int, int, int, const GBox&) {}
void flood_fill(int, int, int, int) {}
SavedBox* fg_save(const GBox&) { return nullptr; }
void restore_box(SavedBox*) {}
int keyboard_wait_key() { return KEY_NONE; }
void keyboard_fake(const char*, int) {}
void speaker_beep() {}
void install_break_handler(void (*)()) {}
// The default action is restored first so that the raised SIGINT ends the process; the exit with
// 130 (128 + 2) is the fallback.
void break_chain() { std::signal(SIGINT, SIG_DFL); std::raise(SIGINT); std::_Exit(130); }
