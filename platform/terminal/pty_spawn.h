// A program started on a new pseudo-terminal, and its window size.
#pragma once
#include <string>
#include <sys/types.h>
#include <termios.h>
#include <vector>

struct PtyChild {
    int master = -1;
    pid_t pid = -1;
};

// Starts argv[0] (searched in PATH) as a session leader on a new
// pseudo-terminal with the given settings, size and extra environment
// entries ("NAME=value"). False, with errno, when it cannot, also when
// the program itself cannot be executed.
bool pty_spawn(const std::vector<std::string> &argv, const termios* settings, int rows, int cols,
               const std::vector<std::string> &environment, PtyChild& child);
void pty_set_size(int master, int rows, int cols);
