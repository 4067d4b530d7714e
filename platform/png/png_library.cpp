// Loads libpng with dlopen at the first use and looks up its functions.
#include "platform/png/png_library.h"

#include "platform/dos/loaded_library.h"

const char PNG_LIBRARY_MISSING[] =
    "PNG pictures need the PNG library, which is not installed: sudo apt-get install libpng16-16";

namespace {

bool find_functions(void* library, PngLibrary& functions)
{
    bool complete = true;
#define PNG_LIBRARY_LOOKUP(name) complete = library_function(library, "png_" #name, functions.name) && complete;
    PNG_LIBRARY_FUNCTIONS(PNG_LIBRARY_LOOKUP)
#undef PNG_LIBRARY_LOOKUP
    return complete;
}

}  // namespace

// zlib comes with it, as libpng's own dependency.
const PngLibrary* png_library() { return load_library_once<PngLibrary>("libpng16.so.16", find_functions); }
