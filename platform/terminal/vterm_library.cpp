// Loads libvterm with dlopen at the first use and looks up its functions.
#include "platform/terminal/vterm_library.h"

#include <dlfcn.h>

const char VTERM_LIBRARY_PACKAGE[] = "libvterm0";

namespace {

enum class Load { untried, loaded, missing };
Load state = Load::untried;
VtermLibrary functions;

bool load()
{
    void* handle = dlopen("libvterm.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    bool complete = true;
    // dlsym gives an untyped address; each is kept with its own libvterm type.
#define VTERM_LIBRARY_LOOKUP(name)                                                      \
    functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(handle, #name)); \
    complete = complete && functions.name != nullptr;
    VTERM_LIBRARY_FUNCTIONS(VTERM_LIBRARY_LOOKUP)
#undef VTERM_LIBRARY_LOOKUP
    return complete;
}

}  // namespace

const VtermLibrary* vterm_library()
{
    if (state == Load::untried)
        state = load() ? Load::loaded : Load::missing;
    return state == Load::loaded ? &functions : nullptr;
}
