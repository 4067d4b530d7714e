// Ctrl-Break: SIGINT, and in a window Ctrl+C, Ctrl+Break or closing it.
#pragma once

// Installs handler to run on Ctrl-Break. The handler is expected to restore
// the screen and then call break_chain().
void install_break_handler(void (*handler)());
// Passes the interrupt on: the default action, so the process ends as
// interrupted.
[[noreturn]] void break_chain();
