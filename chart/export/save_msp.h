// Saves the graphics screen as an MSP picture (or PNG, by the name's ending).
#pragma once

#include <cstdint>

// 1 when the whole file was written, 0 when it could not be created or a
// write failed; an older file of that name is then left as it was.
int16_t save_msp(const char* name);
