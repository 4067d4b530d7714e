// Saves the graphics screen as an MSP picture (or PNG, by the name's ending).
#pragma once

#include <cstdint>
#include <string>

// 1 when the whole file was written, 0 when it could not be created or a
// write failed; an older file of that name is then left as it was. A PNG
// that could not be made (libpng missing, or its own error) gives its reason.
int16_t save_msp(const char* name, std::string* reason = nullptr);
