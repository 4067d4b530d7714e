// How the data file writes a float: "%f" where that reads back as the same
// float, otherwise the shortest text that does.
#pragma once

// The longest text format_value gives: "%f" of -3.4e38 (the shortest forms
// are at most 15 characters).
constexpr int LONGEST_VALUE_CHARS = 47;
constexpr int VALUE_TEXT_SIZE = 64;

// Writes v into out (NUL-terminated) and returns its length. Six decimals
// lose small values (5e-7 would read back as 0) and the last digits of
// others; those are written in the shortest form that reads back exactly,
// with an exponent where that is shorter ("1e-07", "1.2345678e-05").
// Always with a decimal point, whatever the locale.
int format_value(char (&out)[VALUE_TEXT_SIZE], float v);
