// Loads chafa with dlopen at the first use and looks up its functions.
#include "platform/monitor/chafa_library.h"

#include <dlfcn.h>

namespace {

enum class Load { untried, loaded, missing };
Load state = Load::untried;
ChafaLibrary functions;

bool load()
{
    void* handle = dlopen("libchafa.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    bool complete = true;
    // dlsym gives an untyped address; each is kept with its own type.
#define CHAFA_LIBRARY_LOOKUP(name)                                                          \
    functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(handle, "chafa_" #name)); \
    complete = complete && functions.name != nullptr;
    CHAFA_LIBRARY_FUNCTIONS(CHAFA_LIBRARY_LOOKUP)
#undef CHAFA_LIBRARY_LOOKUP
    // glib comes with chafa: found through chafa's handle.
    functions.string_free =
        reinterpret_cast<decltype(functions.string_free)>(dlsym(handle, "g_string_free"));
    return complete && functions.string_free != nullptr;
}

}  // namespace

const ChafaLibrary* chafa_library()
{
    if (state == Load::untried)
        state = load() ? Load::loaded : Load::missing;
    return state == Load::loaded ? &functions : nullptr;
}
