// libpng's error and warning handlers for the reader.
#include "platform/png/png_call.h"

void png_call_error(png_structp png, png_const_charp text)
{
    PngCall* call = static_cast<PngCall*>(png_library()->get_error_ptr(png));
    std::snprintf(call->error, sizeof call->error, "%s", text ? text : "");
    std::longjmp(call->jump, 1);
}

void png_call_warning(png_structp, png_const_charp) {}
