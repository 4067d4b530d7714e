// The characters drawn on the screen, for a monitor that shows them as text:
// draw_char notes each whole upright or turned cell it draws while noting is
// on, and a glyph still on the screen as drawn can be told from one that
// later drawing covered (that one is just ink). Knows nothing of where the
// screen is shown.
#pragma once

#include <cstdint>
#include <vector>

struct DrawnGlyph {
    int16_t x, y;          // the cell's corner, as draw_char was given it
    uint8_t rotation;      // quarter turns, 0..3
    uint8_t character;     // code page 437
    uint8_t colour;        // device colour of its pixels
};

// The cell a glyph covers, inclusive, in screen pixels (y up): the one drawn
// with its corner at x, y and turned rotation quarter turns, or a glyph's.
struct GlyphCell {
    int x1, y1, x2, y2;
};
GlyphCell glyph_cell_at(int x, int y, int rotation);
GlyphCell glyph_cell(const DrawnGlyph& glyph);

enum class GlyphLook {
    gone,     // covered or changed: its pixels are ink like any other
    shown,    // every pixel of the character in its colour (a blank: its cell all background)
    inverse,  // the cell filled in its colour with the character cut out (a cursor over it)
};
GlyphLook glyph_look(const DrawnGlyph& glyph);

// Starts or stops noting; stopping forgets every glyph noted.
void drawn_text_note(bool on);
bool drawn_text_noting();
// The glyphs noted, oldest first; the screen's own (graphics_init) clears it.
const std::vector<DrawnGlyph>& drawn_glyphs();
// Drops the older of two glyphs noted alike (one place, character and
// colour), and when there are very many, those no longer shown. A glyph
// covered is kept: a window closing puts it back.
void drawn_glyphs_tidy();
void drawn_glyphs_clear();

// Called by draw_char for a cell drawn whole.
void drawn_text_add(const DrawnGlyph& glyph);
