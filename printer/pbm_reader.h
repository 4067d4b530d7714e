// Reads a PBM picture (P1 in text, P4 in bytes) for printing: 1 in the file
// is ink, turned to the MSP's 1 = paper; the pixels beyond the width of the
// last row byte are paper.
#pragma once

#include "printer/picture_source.h"

extern const PictureFormat PBM_FORMAT;

// Larger widths or heights are refused as not a picture we can print.
constexpr size_t PBM_MAX_SIDE = 1u << 20;
