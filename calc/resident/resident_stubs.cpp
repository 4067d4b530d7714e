// Placeholder for going resident and removal until the pop-up exists.
#include "calc/resident/resident.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void not_available()
{
    std::fputs("corbisal: the resident pop-up is not available yet\n", stderr);
    std::exit(1);
}

} // namespace

int resident_install() { not_available(); }
int resident_remove() { not_available(); }
