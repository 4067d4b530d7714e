// The list of characters drawn, and whether each is still on the screen.
#include "platform/graphics/drawn_text.h"

#include <algorithm>
#include <unordered_set>

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"

namespace {

bool noting = false;
std::vector<DrawnGlyph> glyphs;
// More than any screen holds: past it the covered ones are dropped at once,
// so a long run that nobody shows keeps little.
constexpr size_t prune_at = 1 << 16;

}  // namespace

GlyphCell glyph_cell_at(int x, int y, int rotation)
{
    const int w = glyph_width, h = framebuffer.cell_height;
    switch (rotation & 3) {
    case 0: return {x, y, x + w - 1, y + h - 1};
    case 1: return {x - h, y, x - 1, y + w - 1};
    case 2: return {x - w, y - h, x - 1, y - 1};
    default: return {x, y - w, x + h - 1, y - 1};
    }
}

GlyphCell glyph_cell(const DrawnGlyph& g) { return glyph_cell_at(g.x, g.y, g.rotation); }

GlyphLook glyph_look(const DrawnGlyph& g)
{
    if (!framebuffer.font)
        return GlyphLook::gone;
    const GlyphCell c = glyph_cell(g);
    if (c.x1 < 0 || c.y1 < 0 || c.x2 >= framebuffer.width || c.y2 >= framebuffer.height)
        return GlyphLook::gone;
    const int h = framebuffer.cell_height;
    const unsigned char* rows = framebuffer.font + g.character * h;
    bool shown = true, inverse = g.colour != 0;
    int on_pixels = 0, off_pixels = 0, off_inked = 0, off_any = 0;
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < glyph_width; ++u) {
            int x, y;
            switch (g.rotation & 3) {
            case 0: x = g.x + u; y = g.y + v; break;
            case 1: x = g.x - 1 - v; y = g.y + u; break;
            case 2: x = g.x - 1 - u; y = g.y - 1 - v; break;
            default: x = g.x + v; y = g.y - 1 - u; break;
            }
            const uint8_t p = framebuffer.pixels[static_cast<size_t>(y) * framebuffer.width + x];
            const bool on = rows[h - 1 - v] & (0x80 >> u);
            on_pixels += on;
            if (on) {
                shown = shown && p == g.colour;
                inverse = inverse && p == 0;
            } else {
                inverse = inverse && p == g.colour;
                ++off_pixels;
                off_inked += p == g.colour;
                off_any += p != 0;
            }
        }
    // A blank (a space): shown while its cell is all background.
    if (on_pixels == 0)
        return off_any == 0 && g.colour != 0 ? GlyphLook::shown : GlyphLook::gone;
    // A line may cross a letter; ink all around it hides it.
    shown = shown && off_inked * 4 <= off_pixels;
    // A character in the background colour is seen only against ink.
    if (shown && g.colour == 0)
        return GlyphLook::gone;
    return shown ? GlyphLook::shown : inverse ? GlyphLook::inverse : GlyphLook::gone;
}

void drawn_text_note(bool on)
{
    noting = on;
    if (!on)
        drawn_glyphs_clear();
}

bool drawn_text_noting() { return noting; }

const std::vector<DrawnGlyph>& drawn_glyphs() { return glyphs; }

void drawn_glyphs_clear() { glyphs.clear(); }

void drawn_glyphs_tidy()
{
    const bool crowded = glyphs.size() >= prune_at / 2;
    std::unordered_set<uint64_t> noted;
    std::vector<DrawnGlyph> kept;
    for (auto it = glyphs.rbegin(); it != glyphs.rend(); ++it) {
        const uint64_t key = static_cast<uint64_t>(static_cast<uint16_t>(it->x)) << 40 |
                             static_cast<uint64_t>(static_cast<uint16_t>(it->y)) << 24 |
                             static_cast<uint64_t>(it->rotation) << 16 | it->character << 8 | it->colour;
        if (!noted.insert(key).second || (crowded && glyph_look(*it) == GlyphLook::gone))
            continue;
        kept.push_back(*it);
    }
    std::reverse(kept.begin(), kept.end());
    glyphs.swap(kept);
}

void drawn_text_add(const DrawnGlyph& glyph)
{
    glyphs.push_back(glyph);
    if (glyphs.size() >= prune_at)
        drawn_glyphs_tidy();
}
