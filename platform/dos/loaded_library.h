// Libraries loaded with dlopen at their first use, so that a program starts
// without the ones its job does not need: the window's, PNG reading's and
// the resident host's screen.
#pragma once

#include <dlfcn.h>

// One function of a loaded library, kept with the type of its slot (dlsym
// gives an untyped address); false when the library lacks it.
template <class Pointer>
bool library_function(void* library, const char* name, Pointer& slot)
{
    slot = reinterpret_cast<Pointer>(dlsym(library, name));
    return slot != nullptr;
}

// The functions of the library soname, loaded at the first call, which find
// looks up (with library_function) and says whether all were there. Null,
// then and at every later call, when the library or one of them is missing.
// The library stays loaded to the end.
template <class Functions>
const Functions* load_library_once(const char* soname, bool (*find)(void* library, Functions& functions))
{
    static const Functions* const loaded = [&]() -> const Functions* {
        static Functions functions;
        void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        return library && find(library, functions) ? &functions : nullptr;
    }();
    return loaded;
}
