// A document just read made ready to draw: its series, ranges and factors.
#pragma once

#include "chart/document/reader.h"

// Builds the series, puts the given ranges in place, recomputes the factors,
// then puts the given increments in place.
void settle_chart(const GivenValues& given);
