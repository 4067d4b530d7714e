// A picture read from a mapped file that another program cuts short while it
// is printed ends the print with the read error, not a crash (SIGBUS).
#pragma once

// From now until the program ends, a fault on the mapped picture writes the
// read error for name on standard error, removes the unfinished output file
// and exits with the read error's status.
void guard_mapped_input(const char* name);
