// Reads an MSP picture for printing: version 1 as stored, version 2 (rows
// packed in runs) unpacked; never holding more memory than the header and
// the file's size justify.
#pragma once

#include "msp/msp.h"
#include "printer/picture_source.h"

// The keys of a version 2 file: "LinS".
constexpr uint16_t MSP2_KEY1 = 0x694C;
constexpr uint16_t MSP2_KEY2 = 0x536E;

extern const PictureFormat MSP_FORMAT;

// Version 2 rows hold (width + 7) / 8 bytes, the pixels beyond the width paper;
// version 1 rows width / 8, as they were saved.
size_t msp_source_row_bytes(const MspHeader& header);
