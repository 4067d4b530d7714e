// Keyboard of the graphics screen: keys from the window, else from the
// terminal on standard input, else none. Faked in tests by a key queue.
#pragma once

#include "platform/graphics/monitor.h"  // KEY_NONE

// Shows the latest picture, then waits for one key and returns its character
// code (Enter 13, Escape 27, Backspace 8, Tab 9, 0 for keys without one).
// Returns KEY_NONE when there is no keyboard at all.
int keyboard_wait_key();

// Test hook: keys returned by keyboard_wait_key before any real source;
// once they run out it returns KEY_NONE. Null or empty turns the fake off.
void keyboard_fake(const char* keys, int count);
