// Direct text-screen access for the pop-up over the screen model.
#include "platform/terminal/text_display.h"

#include "platform/dos/cp437_text.h"

#include <cstdio>

// Draws a pop-up's PC text cells over the screen model and lets them be read back. The drawing
// functions first bring the overlay into step with the model; write_cell then records each cell
// there and adds its drawing to the writer's bytes, which stay unsent until display_flush. Reads
// prefer a marked overlay cell and otherwise ask the model. All of it shares this one global, so
// display_attach has to come before anything can be drawn.
TextScreen text_screen;

namespace {

constexpr uint16_t blank_cell = 0x0720;

// Forgets the pop-up's cells once the inner program has changed the screen
// or its size: from then on the model is what the terminal shows.
void sync_overlay()
{
    TextScreen& s = text_screen;
    if (!s.model)
        return;
    if (s.rows != s.model->rows || s.cols != s.model->cols || s.model_changes != s.model->changes) {
        s.rows = s.model->rows;
        s.cols = s.model->cols;
        s.overlay.assign(static_cast<size_t>(s.rows) * s.cols, blank_cell);
        s.overlaid.assign(static_cast<size_t>(s.rows) * s.cols, false);
        s.model_changes = s.model->changes;
    }
}

// With 25 rows and 80 columns, rows 0 to 24 and columns 0 to 79 pass. Without a model rows and
// cols are 0 or -1, so no cell passes.
bool on_screen(int row, int col)
{
    return row >= 0 && row < text_screen.rows && col >= 0 && col < text_screen.cols;
}

// The burst begins with the first cell drawn, so a flush after no drawing sends nothing.
void ensure_burst()
{
    if (!text_screen.writer.open)
        writer_begin(text_screen.writer);
}

// Cells off the screen are dropped silently, so callers may pass rectangles that overhang it. The
// index depends on the current width: callers run sync_overlay first.
void write_cell(int row, int col, uint16_t cell)
{
    if (!on_screen(row, col))
        return;
    size_t index = static_cast<size_t>(row) * text_screen.cols + col;
    text_screen.overlay[index] = cell;
    text_screen.overlaid[index] = true;
    ensure_burst();
    writer_pc_cell(text_screen.writer, row, col, cell);
}

} // namespace

void display_attach(ScreenModel* model, std::function<void(std::string_view)> send)
{
    text_screen.model = model;
    text_screen.send = std::move(send);
    // No model has -1 rows, so sync_overlay rebuilds the overlay even when the new model's change
    // count equals the old one's.
    text_screen.rows = text_screen.cols = -1;
    // Anything drawn but not yet flushed is dropped with the old writer.
    text_screen.writer = CellWriter{};
    text_screen.writer.utf8 = locale_is_utf8();
    sync_overlay();
}

void display_open()
{
    sync_overlay();
}

uint16_t display_read_cell(int row, int col)
{
    sync_overlay();
    TextScreen& s = text_screen;
    // Without a model cols is 0 or -1. Leaving here keeps the division and the model access below
    // valid.
    if (s.cols <= 0)
        return blank_cell;
    // At 80 columns, row 1 column -1 gives offset 79, which is row 0 column 79; row 0 column -1
    // gives -1 and reads as blank.
    long offset = static_cast<long>(row) * s.cols + col;
    if (offset < 0 || offset >= static_cast<long>(s.rows) * s.cols)
        return blank_cell;
    if (s.overlaid[offset])
        return s.overlay[offset];
    return model_pc_cell(*s.model, static_cast<int>(offset / s.cols), static_cast<int>(offset % s.cols));
}

RowStart display_row_start(int row)
{
    return text_screen.model ? model_row_start(*text_screen.model, row) : RowStart::line;
}

void display_move(int row, int col)
{
    text_screen.place_row = row;
    text_screen.place_col = col;
}

void display_puts(const char* text)
{
    sync_overlay();
    // The cast keeps bytes from 0x80 up from spreading sign bits into the attribute: 'a' becomes
    // 0x0761.
    for (const char* p = text; *p; ++p) {
        // Text is clipped at the right edge; it never wraps.
        write_cell(text_screen.place_row, text_screen.place_col,
                   static_cast<uint16_t>(0x0700 | static_cast<uint8_t>(*p)));
        // The place advances even for a clipped character: "xyz" from column 78 of 80 loses its z
        // and leaves the place at 81.
        ++text_screen.place_col;
    }
}

void display_printf(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    // Longer output is cut to 255 characters and the closing null.
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    display_puts(text);
}

void display_fill_rect(uint16_t cell, int top, int left, int bottom, int right)
{
    sync_overlay();
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col)
            write_cell(row, col, cell);
}

void display_box(int style, uint8_t attribute, int top, int left, int bottom, int right)
{
    // Style 0: double lines. Single lines for any other style.
    const uint8_t* chars;
    // The order is top left, top right, bottom left, bottom right, horizontal, vertical.
    static const uint8_t double_line[6] = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
    static const uint8_t single_line[6] = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
    chars = style == 0 ? double_line : single_line;
    sync_overlay();
    // The attribute is the high byte: 0xC9 in attribute 0x1F gives 0x1FC9.
    auto cell = [attribute](uint8_t ch) { return static_cast<uint16_t>(ch | attribute << 8); };
    for (int col = left + 1; col < right; ++col) {
        write_cell(top, col, cell(chars[4]));
        write_cell(bottom, col, cell(chars[4]));
    }
    for (int row = top + 1; row < bottom; ++row) {
        write_cell(row, left, cell(chars[5]));
        write_cell(row, right, cell(chars[5]));
    }
    write_cell(top, left, cell(chars[0]));
    write_cell(top, right, cell(chars[1]));
    write_cell(bottom, left, cell(chars[2]));
    write_cell(bottom, right, cell(chars[3]));
}

// The area needs room for every cell, both edges included: rows 5 to 12 by columns 24 to 54 take 8
// * 31 = 248. Cells off the screen are stored as blanks, because display_read_cell alone would
// return a neighbouring row's cell for a column past the edge.
void display_save_rect(uint16_t* area, int top, int left, int bottom, int right)
{
    sync_overlay();
    text_screen.saved_rows = text_screen.rows;
    text_screen.saved_cols = text_screen.cols;
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col)
            *area++ = on_screen(row, col) ? display_read_cell(row, col) : blank_cell;
}

void display_restore_rect(const uint16_t* area, int top, int left, int bottom, int right)
{
    sync_overlay();
    TextScreen& s = text_screen;
    if (s.model && (s.rows != s.saved_rows || s.cols != s.saved_cols)) {
        ensure_burst();
        // The attributes are reset before the clear, so that it does not fill the screen with a
        // leftover background colour.
        s.writer.out += "\033[0m\033[2J";
        for (int row = 0; row < s.rows; ++row)
            for (int col = 0; col < s.cols; ++col) {
                s.overlaid[static_cast<size_t>(row) * s.cols + col] = false;
                writer_model_cell(s.writer, *s.model, row, col);
            }
        return;
    }
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col) {
            // Taken before the screen check, so that the area stays in step with the row and
            // column when cells are skipped.
            uint16_t saved = *area++;
            if (!on_screen(row, col))
                continue;
            size_t index = static_cast<size_t>(row) * s.cols + col;
            if (saved == model_pc_cell(*s.model, row, col)) {
                // The cell as the inner program left it: drawn from the model,
                // so that colours and characters beyond the PC's come back exactly.
                s.overlaid[index] = false;
                ensure_burst();
                writer_model_cell(s.writer, *s.model, row, col);
            } else {
                // A saved cell that differs from the model, such as one an earlier pop-up drew,
                // goes back into the overlay.
                write_cell(row, col, saved);
            }
        }
    }
}

void display_flush()
{
    TextScreen& s = text_screen;
    if (!s.writer.open)
        return;
    // The cursor and pen that end a burst come from the model; without one the burst is just
    // closed.
    if (s.model)
        writer_end(s.writer, *s.model);
    else
        s.writer.open = false;
    if (s.send)
        s.send(s.writer.out);
    s.writer.out.clear();
}
