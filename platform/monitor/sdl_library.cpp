// Loads SDL2 with dlopen at the first use and looks up its functions.
#include "platform/monitor/sdl_library.h"

#include <dlfcn.h>

namespace {

enum class Load { untried, loaded, missing };
Load state = Load::untried;
SdlLibrary functions;

bool load()
{
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    bool complete = true;
    // dlsym gives an untyped address; each is kept with its own SDL type.
#define SDL_LIBRARY_LOOKUP(name)                                                       \
    functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(handle, "SDL_" #name)); \
    complete = complete && functions.name != nullptr;
    SDL_LIBRARY_FUNCTIONS(SDL_LIBRARY_LOOKUP)
#undef SDL_LIBRARY_LOOKUP
    // The library stays loaded: SDL's threads and handlers may still run
    // when the program ends.
    return complete;
}

}  // namespace

const SdlLibrary* sdl_library()
{
    if (state == Load::untried)
        state = load() ? Load::loaded : Load::missing;
    return state == Load::loaded ? &functions : nullptr;
}
