// The calculator's number text format: how a number becomes text wherever a
// result or a number token is shown, and how such text is read back.
#pragma once

#include <cstddef>
#include <string>

// Longest text format_number writes, with its NUL ("-1.234568e-308").
constexpr std::size_t NUMBER_TEXT_SIZE = 24;

// Writes value into out (NUMBER_TEXT_SIZE bytes) and returns the length.
// Seven significant digits; fixed point with six decimals and trailing zeros
// stripped when the decimal exponent lies in -4..6, otherwise d.dddddde+XXX
// with a three-digit exponent. Zero (of either sign) is "0"; infinities are
// "inf" and "-inf", NaN is "nan".
std::size_t format_number(double value, char* out);
std::string number_text(double value);

// The number text of a plain decimal (digits with at most one point, no
// sign or exponent) of at most seven significant digits and six decimals,
// whose value is 0 or lies from 1e-4 up to 1e7: the text format_number
// gives for its value, written into out without converting twice, and the
// value that text reads back as. False for any other text (out then holds
// nothing of use).
bool plain_number_text(const char* text, std::size_t length, char* out, double& value);

// The usual decimal reading of text, independent of the locale: leading
// white space, an optional sign, digits with an optional point and exponent,
// also "inf"/"nan" in any case. Text that is no number reads as 0; a value
// beyond the double range reads as an infinity.
double read_number_text(const char* text);

// Rounds a double to single precision; values beyond the float range become
// infinities of their sign (never undefined behaviour).
float to_single(double value);
