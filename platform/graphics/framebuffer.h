// The screen's pixels: one byte, a colour index, per pixel. Row y (0 the
// bottom row) starts at pixels[y * width]. Tests and the monitor read it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

// Memory that comes from the system already zero (calloc): a new screen is
// not cleared byte by byte, and the pages of it that nothing draws on are
// never touched (a start that only quits draws nothing).
template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(size_t n)
    {
        if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t) noexcept { std::free(p); }
    // Value-initialised elements are the zero calloc gave.
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args) { ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...); }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept { return true; }
};

using PixelVector = std::vector<uint8_t, ZeroedAllocator<uint8_t>>;

// Every glyph of the fonts is 8 pixels wide (a byte a row); only the
// height differs from mode to mode.
constexpr int glyph_width = 8;

struct Framebuffer {
    int width = 0;
    int height = 0;
    uint8_t colour_mask = 0;             // colours - 1: bits a pixel can hold
    const unsigned char* font = nullptr; // glyphs of the mode's cell height
    int cell_height = 0;
    PixelVector pixels;                  // a new screen: PixelVector(size), all 0
};

extern Framebuffer framebuffer;
