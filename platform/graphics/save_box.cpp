// Saving the pixels of a box and putting them back.
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/graphics/graphics.h"
#include "platform/graphics/raster.h"

// The part of the box on the screen, its rows one after the other.
struct SavedBox {
    ClipRect rect;
    uint8_t* pixels;
};

SavedBox* fg_save(const GBox& box)
{
    SavedBox* saved = new (std::nothrow) SavedBox{screen_clip(box), nullptr};
    if (!saved)
        return nullptr;
    if (saved->rect.empty())
        return saved;
    const ClipRect& r = saved->rect;
    size_t row = static_cast<size_t>(r.x2 - r.x1 + 1);
    saved->pixels = static_cast<uint8_t*>(std::malloc(row * (r.y2 - r.y1 + 1)));
    if (!saved->pixels) {
        delete saved;
        return nullptr;
    }
    for (int y = r.y1; y <= r.y2; ++y)
        std::memcpy(saved->pixels + (y - r.y1) * row, pixel_address(r.x1, y), row);
    return saved;
}

void restore_box(SavedBox* saved)
{
    if (!saved)
        return;
    const ClipRect& r = saved->rect;
    // The screen may have changed mode since: put back what still fits.
    ClipRect fit = intersect(r, screen_rect());
    if (saved->pixels && !fit.empty()) {
        size_t row = static_cast<size_t>(r.x2 - r.x1 + 1);
        size_t n = static_cast<size_t>(fit.x2 - fit.x1 + 1);
        for (int y = fit.y1; y <= fit.y2; ++y)
            std::memcpy(pixel_address(fit.x1, y),
                        saved->pixels + (y - r.y1) * row + (fit.x1 - r.x1), n);
    }
    std::free(saved->pixels);
    delete saved;
}
