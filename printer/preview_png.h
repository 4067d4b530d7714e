// The preview page as a PNG picture: one bit a pixel, ink black, paper white,
// with the page's densities recorded as its pixel size.
#pragma once

#include <cstdio>
#include <string>

#include "printer/preview_page.h"

// False with the reason when libpng or the file reports an error.
bool write_preview_png(FILE* file, const PreviewPage& page, std::string& reason);
