// Drawing PC text cells and model cells onto the outer terminal.
#include "platform/terminal/cell_draw.h"

#include "platform/dos/cp437.h"

#include <cstdlib>
#include <string_view>

namespace {

// PC colour order to ANSI colour order.
constexpr int pc_ansi_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Every sequence made here begins with a reset, so its text describes the attributes completely
// and comparing texts is enough to leave out a repeat.
void set_attributes(CellWriter& writer, const std::string& sgr)
{
    if (writer.sgr == sgr)
        return;
    writer.out += sgr;
    writer.sgr = sgr;
}

// Rows and columns count from 0 here and from 1 on the terminal: row 0, column 0 is sent as 1;1.
// Cells drawn left to right need a single move, because the writer advances its column after each
// one.
void move_to(CellWriter& writer, int row, int col)
{
    if (writer.row == row && writer.col == col)
        return;
    writer.out += "\033[" + std::to_string(row + 1) + ';' + std::to_string(col + 1) + 'H';
    writer.row = row;
    writer.col = col;
}

// Appends nothing for a default colour: the reset at the head of the sequence has already chosen
// it.
void append_colour(std::string& sgr, const VTermColor& colour, bool background)
{
    if (background ? VTERM_COLOR_IS_DEFAULT_BG(&colour) : VTERM_COLOR_IS_DEFAULT_FG(&colour))
        return;
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        int idx = colour.indexed.idx;
        // The first sixteen have short codes: index 1 as foreground is 31, index 9 is 91 and, as
        // background, 101. From 16 up the 256-colour form is used.
        if (idx < 8)
            sgr += ';' + std::to_string((background ? 40 : 30) + idx);
        else if (idx < 16)
            sgr += ';' + std::to_string((background ? 100 : 90) + idx - 8);
        else
            sgr += (background ? ";48;5;" : ";38;5;") + std::to_string(idx);
        return;
    }
    sgr += (background ? ";48;2;" : ";38;2;") + std::to_string(colour.rgb.red) + ';' +
           std::to_string(colour.rgb.green) + ';' + std::to_string(colour.rgb.blue);
}

// ASCII for the code page's line drawing and blocks, where the terminal
// takes no UTF-8.
char ascii_stand_in(uint8_t ch)
{
    if (ch < 0x80)
        return static_cast<char>(ch);
    switch (ch) {
    case 0xCD: return '=';
    case 0xC4: return '-';
    case 0xBA: case 0xB3: return '|';
    case 0xC9: case 0xBB: case 0xC8: case 0xBC: case 0xDA: case 0xBF: case 0xC0: case 0xD9: return '+';
    case 0xDB: case 0xB2: case 0xB1: case 0xB0: return '#';
    default: return '?';
    }
}

void append_character(CellWriter& writer, uint32_t ch)
{
    if (writer.utf8)
        append_utf8(writer.out, ch);
    else
        writer.out += ch < 0x80 ? static_cast<char>(ch) : '?';
}

// Starting from the reset lets the result replace whatever was set before, with no need to switch
// single attributes off.
std::string model_cell_sgr(const VTermScreenCell& cell)
{
    std::string sgr = "\033[0";
    if (cell.attrs.bold)
        sgr += ";1";
    if (cell.attrs.italic)
        sgr += ";3";
    if (cell.attrs.underline)
        sgr += ";4";
    if (cell.attrs.blink)
        sgr += ";5";
    if (cell.attrs.reverse)
        sgr += ";7";
    if (cell.attrs.strike)
        sgr += ";9";
    append_colour(sgr, cell.fg, false);
    append_colour(sgr, cell.bg, true);
    return sgr + 'm';
}

} // namespace

// Gathers the pen into a cell, so that it is turned into a sequence by the same rules as the cells
// drawn.
std::string model_pen_sgr(const ScreenModel& model)
{
    VTermScreenCell pen{};
    VTermValue v;
    auto flag = [&](VTermAttr attr) { return model.lib->vterm_state_get_penattr(model.state, attr, &v) && v.boolean; };
    pen.attrs.bold = flag(VTERM_ATTR_BOLD);
    pen.attrs.italic = flag(VTERM_ATTR_ITALIC);
    pen.attrs.blink = flag(VTERM_ATTR_BLINK);
    pen.attrs.reverse = flag(VTERM_ATTR_REVERSE);
    pen.attrs.strike = flag(VTERM_ATTR_STRIKE);
    // Underline is a number, the style, not a flag; every style but 0 is put back as the plain
    // underline.
    if (model.lib->vterm_state_get_penattr(model.state, VTERM_ATTR_UNDERLINE, &v))
        pen.attrs.underline = v.number != 0;
    // These defaults stay when the library does not report a colour.
    pen.fg.type = VTERM_COLOR_DEFAULT_FG;
    pen.bg.type = VTERM_COLOR_DEFAULT_BG;
    if (model.lib->vterm_state_get_penattr(model.state, VTERM_ATTR_FOREGROUND, &v))
        pen.fg = v.color;
    if (model.lib->vterm_state_get_penattr(model.state, VTERM_ATTR_BACKGROUND, &v))
        pen.bg = v.color;
    return model_cell_sgr(pen);
}

// Bits 0 to 3 are the foreground, 4 to 6 the background, and bit 7 blinks. For 0x1F the foreground
// 15 gives 97 and the background 1 gives 44: bright white on blue.
std::string pc_attribute_sgr(uint8_t attribute)
{
    int fg = attribute & 0x0F;
    int bg = (attribute >> 4) & 0x07;
    std::string sgr = "\033[0";
    if (attribute & 0x80)
        sgr += ";5";
    // Colour 7 as foreground and 0 as background become the terminal's own defaults; the other way
    // round, as in 0x70, they are sent as real colours, 30 and 47.
    if (fg == 7)
        sgr += ";39";
    else
        sgr += ';' + std::to_string((fg & 8 ? 90 : 30) + pc_ansi_colour[fg & 7]);
    if (bg == 0)
        sgr += ";49";
    else
        sgr += ';' + std::to_string(40 + pc_ansi_colour[bg]);
    return sgr + 'm';
}

void writer_begin(CellWriter& writer)
{
    // Hide the cursor, insert and origin mode off, G0 to ASCII.
    writer.out += "\033[?25l\033[4l\033[?6l\033(B";
    // No cell is at -1 and no sequence is empty, so the first cell of the burst sends both its
    // place and its attributes.
    writer.row = writer.col = -1;
    writer.sgr.clear();
    writer.open = true;
}

// The order matters: origin mode first, as it homes the cursor, then the place, then the pen,
// character set and insert mode, which a rewritten last cell would otherwise disturb or be
// disturbed by. The cursor is shown last, and only if the model shows it.
void writer_end(CellWriter& writer, const ScreenModel& model)
{
    VTermPos cursor = model_cursor(model);
    const InnerDrawModes& draw = model.inner.draw;
    int row = cursor.row;
    if (draw.origin) {
        // Origin mode homes the cursor; rows then count from the top margin.
        writer.out += "\033[?6h";
        const InnerMargins& m = model.inner.margins;
        // The margin counts from 1, the row from 0: with the top at 5, row 6 becomes 2 and is sent
        // as 3, the third line of the region.
        if (m.scroll_region && m.top > 1)
            row -= m.top - 1;
    }
    std::string place = "\033[" + std::to_string(row + 1) + ';' + std::to_string(cursor.col + 1) + 'H';
    writer.out += place;
    // Moving the cursor cannot restore the pending wrap; only printing in the last column does.
    if (model.cursor_past_edge && cursor.col == model.cols - 1) {
        // Written again, the last cell leaves the cursor waiting to wrap.
        VTermScreenCell cell = model_cell(model, cursor.row, cursor.col);
        writer.out += model_cell_sgr(cell);
        if (cell.chars[0] == 0)
            writer.out += ' ';
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i)
            append_character(writer, cell.chars[i]);
    }
    // Sent after the cell above, whose own attributes would otherwise remain as the pen.
    writer.out += model_pen_sgr(model);
    if (draw.g0 != 'B')
        writer.out += std::string("\033(") + draw.g0;
    if (draw.insert)
        writer.out += "\033[4h";
    if (model.cursor_visible)
        writer.out += "\033[?25h";
    writer.row = writer.col = -1;
    writer.open = false;
}

// The attribute is the high byte and the character the low one, as in PC text memory: 0x1F41 is an
// A in bright white on blue.
void writer_pc_cell(CellWriter& writer, int row, int col, uint16_t cell)
{
    move_to(writer, row, col);
    set_attributes(writer, pc_attribute_sgr(static_cast<uint8_t>(cell >> 8)));
    uint8_t ch = static_cast<uint8_t>(cell & 0xFF);
    if (writer.utf8)
        append_utf8(writer.out, cp437_glyph(ch));
    else
        writer.out += ascii_stand_in(ch);
    ++writer.col;
}

void writer_model_cell(CellWriter& writer, const ScreenModel& model, int row, int col)
{
    VTermScreenCell cell = model_cell(model, row, col);
    if (cell.chars[0] == static_cast<uint32_t>(-1)) {
        // The right half of a wide character: draw the whole character.
        if (col == 0)
            return;
        // The lead cell moves the writer two columns on from col - 1, to col + 1, just as if this
        // cell had been drawn alone.
        writer_model_cell(writer, model, row, col - 1);
        return;
    }
    move_to(writer, row, col);
    set_attributes(writer, model_cell_sgr(cell));
    // An empty cell still needs a space, which paints its background over what was there.
    if (cell.chars[0] == 0) {
        writer.out += ' ';
    } else {
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i)
            append_character(writer, cell.chars[i]);
    }
    // Keeps the column in step with the outer cursor: a wide character at column 4 leaves it at 6.
    // Combining characters in the cell add nothing.
    writer.col += cell.width > 1 ? cell.width : 1;
}
