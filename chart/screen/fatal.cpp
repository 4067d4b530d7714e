// The fatal-error exits: a beep, the banner and the message on standard
// error, and status 1. In a window the message is shown there first until a
// key is pressed, since the window is all the user may be looking at; in a
// terminal the program never waits.
#include "chart/screen/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "chart/screen/beep.h"
#include "chart/screen/keys.h"
#include "chart/screen/window.h"
#include "platform/graphics/graphics.h"
#include "platform/monitor/keyboard.h"

namespace {

bool beeped = false;

constexpr char banner[] = "Fatal error in PELTRANE";
constexpr char press_a_key[] = "Press any key to end PELTRANE";

// The banner, the message and what to do, in a window over the chart, until
// a key is pressed.
void show_in_window(const char* message)
{
    std::string text = std::string(banner) + "\n\n" + message;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    text += "\n\n";
    text += press_a_key;
    int lines = 1, widest = 0, width = 0;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            width = 0;
        } else if (++width > widest) {
            widest = width;
        }
    }
    const int screen_cols = (display_box.x2 + 1) / (char_box.x2 + 1);
    const int screen_rows = (display_box.y2 + 1) / (char_box.y2 + 1);
    const int cols = widest + 2 < screen_cols ? widest + 2 : screen_cols;
    const int rows = lines + 1 < screen_rows ? lines + 1 : screen_rows;
    ScreenWindow w{};
    set_window_geometry(w, (screen_cols - cols) / 2, (screen_rows - rows) / 2, cols, rows,
                        text.c_str());
    w.save_under = 0;   // nothing to give back: the program ends
    open_window(w);
    keyboard_wait_key();
}

}  // namespace

void fatal_error(const char* message)
{
    if (!beeped)
        beep();
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n\n%s\n", banner, message);
    std::fflush(stderr);
    std::exit(1);
}

void graphics_fatal_error(const char* message)
{
    // A script that is running supplies the key the message waits for.
    if (script_key() == KEY_NONE && graphics_in_window()) {
        beep();
        beeped = true;
        show_in_window(message);
    }
    graphics_term();
    fatal_error(message);
}
