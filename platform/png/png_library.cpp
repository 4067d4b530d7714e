// Loads libpng with dlopen at the first use and looks up its functions.
#include "platform/png/png_library.h"

#include <dlfcn.h>

const char PNG_LIBRARY_MISSING[] =
    "PNG pictures need the PNG library, which is not installed: sudo apt-get install libpng16-16";

namespace {

enum class Load { untried, loaded, missing };
Load state = Load::untried;
PngLibrary functions;

bool load()
{
    // zlib comes with it, as libpng's own dependency.
    void* handle = dlopen("libpng16.so.16", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    bool complete = true;
    // dlsym gives an untyped address; each is kept with its own libpng type.
#define PNG_LIBRARY_LOOKUP(name)                                                        \
    functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(handle, "png_" #name)); \
    complete = complete && functions.name != nullptr;
    PNG_LIBRARY_FUNCTIONS(PNG_LIBRARY_LOOKUP)
#undef PNG_LIBRARY_LOOKUP
    return complete;
}

}  // namespace

const PngLibrary* png_library()
{
    if (state == Load::untried)
        state = load() ? Load::loaded : Load::missing;
    return state == Load::loaded ? &functions : nullptr;
}
