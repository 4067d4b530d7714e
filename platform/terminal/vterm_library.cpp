// Loads libvterm with dlopen at the first use and looks up its functions.
#include "platform/terminal/vterm_library.h"

#include "platform/dos/loaded_library.h"

const char VTERM_LIBRARY_MISSING[] =
    "needs the terminal library, which is not installed: sudo apt-get install libvterm0";

namespace {

bool find_functions(void* library, VtermLibrary& functions)
{
    bool complete = true;
#define VTERM_LIBRARY_LOOKUP(name) complete = library_function(library, #name, functions.name) && complete;
    VTERM_LIBRARY_FUNCTIONS(VTERM_LIBRARY_LOOKUP)
#undef VTERM_LIBRARY_LOOKUP
    return complete;
}

}  // namespace

const VtermLibrary* vterm_library() { return load_library_once<VtermLibrary>("libvterm.so.0", find_functions); }
