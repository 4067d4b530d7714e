// The fatal-error exits: a beep, the banner and the message, then one key
// before the program ends with status 1.
#include "chart/screen/fatal.h"

#include <cstdio>
#include <cstdlib>

#include "chart/screen/beep.h"
#include "chart/screen/keys.h"
#include "chart/screen/terminal_key.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/keyboard.h"

void fatal_error(const char* message)
{
    beep();
    std::printf("Fatal error in PELTRANE\n\n%s\n", message);
    std::fflush(stdout);
    // One key before ending: the script's, else the terminal's; with neither
    // there is nobody to wait for.
    if (script_key() == KEY_NONE)
        wait_terminal_key();
    std::exit(1);
}

void graphics_fatal_error(const char* message)
{
    graphics_term();
    fatal_error(message);
}
