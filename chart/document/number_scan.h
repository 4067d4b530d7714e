// The number conversions of the data file: " %f" and " %d" as the reader
// applies them to a field or a value.
#pragma once

#include <cstdint>

// Skips white space and reads a number; the rest of the text is ignored.
// Returns the first character after the number, or null when there is none.
// A number that is not finite as a float (1e39, nan, inf) counts as none:
// such a value could be neither drawn nor scaled.
const char* scan_float(const char* text, float* value);

// Skips white space and reads a decimal integer, held to the 16-bit range.
// Returns the first character after it, or null when there is none.
const char* scan_int16(const char* text, int16_t* value);

// Skips white space, then expects the character c; the next character, or null.
const char* scan_literal(const char* text, char c);

// Skips white space.
const char* skip_space(const char* text);
