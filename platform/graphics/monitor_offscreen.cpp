// The offscreen monitor: everything is drawn, nothing is shown; keys come
// from the terminal on standard input when there is one.
#include <string>

#include "platform/graphics/keyboard.h"
#include "platform/graphics/monitor.h"

namespace {

bool open_offscreen(const DisplayMode&, std::string&) { return true; }
void close_offscreen() {}
void present_offscreen() {}
int no_key() { return KEY_NONE; }

}  // namespace

const Monitor offscreen_monitor = {"offscreen", open_offscreen, close_offscreen,
                                   present_offscreen, no_key, false};

// Offscreen with no keyboard, whatever standard input is (for tests).
extern const Monitor headless_monitor;
const Monitor headless_monitor = {"headless", open_offscreen, close_offscreen,
                                  present_offscreen, no_key, false};
