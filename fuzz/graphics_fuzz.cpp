// Fuzz target: any sequence of drawing operations with any 16-bit
// coordinates stays inside the framebuffer and leaves only colours the mode
// can hold. Input: a mode byte, then records of an operation byte and 16-bit
// arguments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"

namespace {

// The first input byte picks one of these modes, and the screen is reopened only when the choice
// differs from the last input's. The remaining bytes are decoded by Reader into at most 64 drawing
// operations on one shared framebuffer. At the end the pixel store must still have its size, and
// no pixel may have bits outside the mode's mask.
const char* const modes[] = {"HERC", "CGAHIRES", "CGAMEDRES", "EGACOLOR", "VGA12", "VGA13", "8514A"};

struct Reader {
    const uint8_t* data;
    size_t size;
    // With fewer than two bytes left, a lone last byte is dropped and zero returned, so an
    // operation cut short still runs with zero arguments and the loop then ends.
    int16_t next()
    {
        if (size < 2) {
            size = 0;
            return 0;
        }
        int16_t v;
        std::memcpy(&v, data, 2);
        data += 2;
        size -= 2;
        return v;
    }
    GBox box() { return {next(), next(), next(), next()}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Kept across inputs; -1 matches no mode, so the first input always opens one.
    static int open_mode = -1;
    int mode = data[0] % (sizeof modes / sizeof *modes);
    if (mode != open_mode) {
        graphics_headless(true);
        setenv("FG_DISPLAY", modes[mode], 1);
        if (!graphics_init())
            std::abort();
        open_mode = mode;
    }
    // Clears what an earlier input in the same mode drew, so the final scan judges this input
    // alone.
    fill_box(0, MODE_REPLACE, -1, display_box);
    const size_t pixels = framebuffer.pixels.size();
    Reader in{data + 1, size - 1};
    int steps = 0;
    while (in.size > 0 && steps++ < 64) {
        uint8_t op = *in.data;
        ++in.data;
        --in.size;
        int colour = in.next(), write_mode = (in.next() & 1) ? MODE_XOR : MODE_REPLACE;
        switch (op % 9) {
        case 0: fill_box(colour, write_mode, -1, in.box()); break;
        case 1: { GBox l = in.box(); draw_line_clipped(colour, write_mode, -1, in.next(), l, in.box()); break; }
        case 2: { GBox b = in.box(); draw_box_outline(colour, write_mode, -1, in.next(), b, in.box()); break; }
        case 3: { int x = in.next(); draw_dot(colour, write_mode, -1, x, in.next()); break; }
        case 4: { int r = in.next(), x = in.next(), y = in.next(); unsigned char c = static_cast<unsigned char>(in.next());
                  draw_char(colour, write_mode, -1, r, x, y, c, in.box()); break; }
        case 5: { int r = in.next(), x = in.next(), y = in.next(); char text[5] = {char(in.next()), char(in.next()), 'x', 'y', 0};
                  draw_string(colour, write_mode, -1, r, x, y, text, in.box()); break; }
        // The remainder keeps its sign, so radii run from -2047 to 2047: -3000 gives -952.
        case 6: { int cx = in.next(), cy = in.next(), rx = in.next() % 2048, ry = in.next() % 2048, s = in.next(), e = in.next();
                  draw_arc(colour, write_mode, -1, cx, cy, rx, ry, s, e, in.box()); break; }
        case 7: { int x = in.next(); flood_fill(x, in.next(), colour, in.next()); break; }
        // Only remainder 8 lands here, as with op 17; the box saved and the box filled may differ.
        default: { SavedBox* saved = fg_save(in.box()); fill_box(colour, write_mode, -1, in.box()); restore_box(saved); break; }
        }
        read_dot(in.next(), in.next());
    }
    if (framebuffer.pixels.size() != pixels)
        std::abort();
    for (uint8_t p : framebuffer.pixels)
        if (p & ~framebuffer.colour_mask)
            std::abort();
    return 0;
}
