// One key from the terminal on standard input, for the wait after a fatal
// error, when the graphics screen is already gone.
#pragma once

// Waits for one key, read raw, and puts the terminal back as it was. Returns
// KEY_NONE (-1) at once when standard input is not a terminal.
int wait_terminal_key();
