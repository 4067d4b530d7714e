// Writes the graphics screen as a 1-bit greyscale PNG, ink black on white.
#pragma once

#include <cstdio>
#include <string>

// True when the whole picture was written to the open file; else false with
// the reason (errno is set too when the file failed).
bool write_screen_png(FILE* file, std::string& reason);
