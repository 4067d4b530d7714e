// What one reading through libpng keeps for its error handler:
// libpng's errors come back to our own setjmp, with their text kept for the
// message, and its warnings are dropped; nothing of libpng's reaches
// standard error.
#pragma once

#include <csetjmp>
#include <cstdio>

#include "platform/png/png_library.h"

struct PngCall {
    const PngLibrary* png = nullptr;
    std::jmp_buf jump;
    char error[160] = "";  // libpng's text of the error that stopped it
    int system_error = 0;  // errno of a failed read or write of the file
};

// Handlers for png_create_*_struct, with a PngCall as the error pointer.
[[noreturn]] void png_call_error(png_structp png, png_const_charp text);
void png_call_warning(png_structp png, png_const_charp text);
