// Reads a PNG picture for printing through libpng: any colour type and depth,
// turned to grey and laid on white paper; a pixel of light grey (128 and
// above) is paper, a darker one ink.
#pragma once

#include "printer/picture_source.h"

extern const PictureFormat PNG_FORMAT;
