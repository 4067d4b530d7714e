// The colours a mode shows its colour indices in, as 0xRRGGBB.
#pragma once

#include <cstdint>

#include "platform/graphics/graphics.h"

void mode_palette(const DisplayMode& mode, uint32_t rgb[256]);
