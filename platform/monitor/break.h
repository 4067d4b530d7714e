// Ctrl-Break: SIGINT, and in a window Ctrl+C, Ctrl+Break or closing it.
#pragma once

// Installs handler to run on Ctrl-Break. The handler is expected to restore
// the screen and then call break_chain().
void install_break_handler(void (*handler)());
// Passes the interrupt on: the default action, so the process ends as
// interrupted.
[[noreturn]] void break_chain();

// Ctrl-Break from the window (Ctrl+C, Ctrl+Break, closing it): SIGINT raised
// from the program itself, at a point where it is safe to close the window.
void raise_break();
// True while the handler runs for a SIGINT that came from outside, at any
// point of the program: closing then only does what is safe in a signal
// handler (the terminal is restored, the window goes when the process ends).
bool break_is_asynchronous();
