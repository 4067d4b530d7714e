// Loads SDL2 with dlopen at the first use and looks up its functions.
#include "platform/monitor/sdl_library.h"

#include "platform/dos/loaded_library.h"

namespace {

bool find_functions(void* library, SdlLibrary& functions)
{
    bool complete = true;
#define SDL_LIBRARY_LOOKUP(name) complete = library_function(library, "SDL_" #name, functions.name) && complete;
    SDL_LIBRARY_FUNCTIONS(SDL_LIBRARY_LOOKUP)
#undef SDL_LIBRARY_LOOKUP
    return complete;
}

}  // namespace

const SdlLibrary* sdl_library() { return load_library_once<SdlLibrary>("libSDL2-2.0.so.0", find_functions); }
