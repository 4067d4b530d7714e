// Reading the numbers of a typed answer the way the dialogs' scanf formats
// do (" %d", " %f , %f , %f", " %d , %d , %f", "%f , %f , %d"), and the
// checks each dialog makes on what was read. Pure functions: no screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "chart/document/copy_text.h"
#include "chart/document/document.h"

// One integer as " %d" reads it: blanks, an optional sign, digits; anything
// after them is left. A number too large for an int comes back clamped to
// just beyond the int range, so that every range check refuses it.
bool scan_int(const char*& p, long long& value);
// One number as " %f" reads it (blanks first). Too large for a float: +-inf.
bool scan_float(const char*& p, float& value);
// " , ": blanks, a comma. False when the next character is not a comma.
bool scan_comma(const char*& p);

// The key position or shading answer: a number from lo to hi (" %d").
bool read_setting(const char* text, int lo, int hi, int16_t& value);
// The rescale answer "min,max,increment": three finite numbers, max above min,
// increment above 0.
bool read_axis_range(const char* text, float& lo, float& hi, float& inc);
// One XY pair "x,y[,z]" of column numbers from 1 to ncols; a third number is
// a column number (1 to ncols) or not above 0; without it z is -1.0.
bool read_xy_pair(const char* text, int ncols, XyPair& pair);
// A floating title's "x,y[,rotation]": -0.1 <= x <= 1.1, -0.1 <= y <= 0.7,
// rotation 0 when not given.
bool read_float_position(const char* text, float& x, float& y, int16_t& rotation);

// Room for a prompt's answer: above the 99 characters a prompt can hold.
constexpr int ANSWER_SIZE = 128;
constexpr int PROMPT_TEXT_MAX = 99;
