// Going resident and removing the resident copy: the entry points that the
// command line calls.
#pragma once

// Called after the help text has been printed. Points the error reports at
// the pop-up box (display set, exit_on_report cleared), then makes the
// program resident, with the hot keys (F12, Shift-Ctrl-M) opening the pop-up. Does
// not return once the program has gone resident. Returns 1 when a copy is
// already resident, any other value when installation failed (the caller
// prints the message for it and ends with status 1).
int resident_install();

// Removes the resident copy: 0 removed, 2 no resident copy found, 3 a
// program loaded later holds on to it; other values carry no message.
int resident_remove();
