// Loads zlib with dlopen at the first use and looks up its functions.
#include "platform/png/zlib_library.h"

#include <dlfcn.h>

namespace {

enum class Load { untried, loaded, missing };
// The outcome of the one attempt is kept, a failure too, so a missing library is not searched for
// again at every call.
Load state = Load::untried;
ZlibLibrary functions;

bool load()
{
    // The handle is never closed, since the pointers looked up below are only good while the
    // library stays loaded.
    void* handle = dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    functions.bound = reinterpret_cast<decltype(functions.bound)>(dlsym(handle, "compressBound"));
    functions.compress = reinterpret_cast<decltype(functions.compress)>(dlsym(handle, "compress2"));
    return functions.bound != nullptr && functions.compress != nullptr;
}

}  // namespace

const ZlibLibrary* zlib_library()
{
    if (state == Load::untried)
        state = load() ? Load::loaded : Load::missing;
    return state == Load::loaded ? &functions : nullptr;
}
