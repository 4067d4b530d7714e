// The display modes FG_DISPLAY can name, and the lookup of a name.
#include <cctype>
#include <cstring>

#include "platform/graphics/graphics.h"

namespace {

// Pixel proportions are those of a 4:3 screen: height / width = (3 / h) / (4 / w).
const DisplayMode display_modes[] = {
    // name          type               width height colours fg  cell    pixel h  pixel w
    {"HERC",          DISPLAY_HERC,      720, 348, 2,   1, 8, 14, 1.552, 1.0},
    {"HERCHALF",      DISPLAY_HERC,      720, 348, 2,   1, 8, 14, 1.552, 1.0},
    {"HERCFULL",      DISPLAY_HERC,      720, 348, 2,   1, 8, 14, 1.552, 1.0},
    {"CGAHIRES",      DISPLAY_CGAHIRES,  640, 200, 2,   1, 8, 8,  2.4,   1.0},
    {"CGAMEDRES",     DISPLAY_CGAMEDRES, 320, 200, 4,   3, 8, 8,  1.2,   1.0},
    {"EGACOLOR",      DISPLAY_EGACOLOR,  640, 350, 16,  7, 8, 14, 1.371, 1.0},
    {"EGAECD",        DISPLAY_EGACOLOR,  640, 350, 16,  7, 8, 14, 1.371, 1.0},
    {"EGAMONO",       DISPLAY_EGAMONO,   640, 350, 2,   1, 8, 14, 1.371, 1.0},
    {"VGA11",         DISPLAY_VGA11,     640, 480, 2,   1, 8, 16, 1.0,   1.0},
    {"VGA12",         DISPLAY_VGA12,     640, 480, 16,  7, 8, 16, 1.0,   1.0},
    {"VGA13",         DISPLAY_VGA13,     320, 200, 256, 7, 8, 8,  1.2,   1.0},
    {"EVGAHIRES",     DISPLAY_SVGA800,   800, 600, 16,  7, 8, 16, 1.0,   1.0},
    {"PARADISEHIRES", DISPLAY_SVGA800,   800, 600, 16,  7, 8, 16, 1.0,   1.0},
    {"VEGAVGAHIRES",  DISPLAY_SVGA800,   800, 600, 16,  7, 8, 16, 1.0,   1.0},
    {"TOSHIBA",       DISPLAY_TOSHIBA,   640, 400, 2,   1, 8, 16, 1.2,   1.0},
    {"8514A",         DISPLAY_8514A,     1024, 768, 256, 7, 8, 16, 1.0,   1.0},
};

// Compares without regard to case, but folds only a: b must already be in upper case, as the names
// in the table are. A lower-case name added to the table could never be found.
bool same_name(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != *b)
            return false;
    // Both must end together, or a name would match a longer one it begins: "VGA" stops at the
    // first 1 of "VGA11" and is refused.
    return *a == 0 && *b == 0;
}

}  // namespace

// Returns an entry of the static table, which the caller must not free, or null for a null or
// unknown name. One leading FG_ is dropped in either case, so "fg_vga12" finds VGA12, while
// "FG_FG_VGA12" still has a prefix left and finds nothing.
const DisplayMode* find_display_mode(const char* name)
{
    if (!name)
        return nullptr;
    // The length is tested first, so the three characters read here exist.
    if (std::strlen(name) > 3 && std::toupper(static_cast<unsigned char>(name[0])) == 'F' &&
        std::toupper(static_cast<unsigned char>(name[1])) == 'G' && name[2] == '_')
        name += 3;
    for (const DisplayMode& mode : display_modes)
        if (same_name(name, mode.name))
            return &mode;
    return nullptr;
}
