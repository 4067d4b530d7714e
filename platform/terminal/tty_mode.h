// The outer terminal's mode: raw while the host runs, put back on every way
// out, together with the key reporting modes the host switched on.
#pragma once
#include <termios.h>

// Saves the terminal's settings and makes it raw. False when fd is no terminal.
bool tty_raw_on(int fd);
// The settings saved by tty_raw_on (for the inner terminal to start with).
const termios& tty_saved_settings();
// Switches the extended key reports on (modifyOtherKeys 2, kitty "disambiguate").
void tty_key_reports_on();
// Switches the host's own key reports off again (the resident copy was removed).
void tty_key_reports_off();
// Kitty keyboard entries the inner program pushed and did not pop; popped
// at restore time with the host's own.
void tty_set_inner_kitty_entries(int count);
// Key reports off and the saved settings back. Safe in a signal handler;
// does nothing the second time.
void tty_restore();
bool tty_size(int fd, int& rows, int& cols);
