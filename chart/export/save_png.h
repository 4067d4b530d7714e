// Writes the graphics screen as a 1-bit greyscale PNG, ink black on white.
#pragma once

#include <cstdio>

// True when the whole picture was written to the open file.
bool write_screen_png(FILE* file);
