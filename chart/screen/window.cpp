// Screen windows: framed text boxes that keep the picture under them.
#include "chart/screen/window.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "chart/screen/fatal.h"

// Opens a window by saving the picture under its box and then painting the frame and text; closing
// puts that picture back. A whole-screen draw can wait in pending_draw, and the one window named
// with it can be opened or closed meanwhile by flags alone. draw_pending_screen settles both,
// first the draw and then the window. set_window_geometry must come before the first open, since
// it computes the box. Overlapping windows need closing in reverse order, because each puts back
// what it found.
SavedBox* (*window_save_box)(const GBox& box) = fg_save;

namespace {

constexpr int LINE_CHARS = 80;

// The screen put off: the draw, the one window that may be opened over it
// without drawing, and whether it is.
void (*pending_draw)() = nullptr;
// Not owned: the window must live as long as it may be put off. Null means that every window is
// drawn at once.
ScreenWindow* may_put_off = nullptr;
// While this is set, pending_draw and may_put_off are not null, and the window counts as open
// though no picture has been saved for it.
bool window_put_off = false;
int nopen = 0;

long free_memory_bytes()
{
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long page_size = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for a value it cannot tell; the report then says 0.
    return pages > 0 && page_size > 0 ? pages * page_size : 0;
}

[[noreturn]] void save_failed(const ScreenWindow& w)
{
    // The calls below may change errno, and perror must still report why the save failed.
    int saved_errno = errno;
    graphics_term();
    std::fflush(stdout);
    std::fprintf(stderr, "fg_save() failed\nMenu text:\n%s\n\nMemory left: %ld\n",
                 w.text ? w.text : "", free_memory_bytes());
    errno = saved_errno;
    std::perror("\nperror()");
    graphics_fatal_error("Out of memory saving menu area");
}

void draw_text(const ScreenWindow& w)
{
    int cw = char_box.x2 + 1;
    int ch = char_box.y2 + 1;
    int x = w.box.x1 + cw;
    // y grows upwards, so the first line lies one cell below the top edge and later lines
    // subtract. A box from 144,256 to 456,288 with cells of 8 by 16 starts its text at 152,272.
    int y = w.box.y2 - ch;
    const char* p = w.text ? w.text : "";
    for (;;) {
        const char* end = std::strchr(p, '\n');
        size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (n > 0) {
            char line[LINE_CHARS + 1];
            // A longer line is cut at 80 characters, not wrapped.
            size_t kept = n < LINE_CHARS ? n : LINE_CHARS;
            std::memcpy(line, p, kept);
            line[kept] = '\0';
            draw_string(colour_table[7], MODE_REPLACE, -1, 0, x, y, line, w.box);
        }
        if (!end)
            break;
        p = end + 1;
        y -= ch;
    }
}

}  // namespace

// For a closed window only: the saved picture and the open mark are forgotten here, while nopen
// stays as it is.
void set_window_geometry(ScreenWindow& w, int col, int row, int width, int height,
                         const char* text)
{
    w.col = static_cast<int16_t>(col);
    w.row = static_cast<int16_t>(row);
    w.width = static_cast<int16_t>(width);
    w.height = static_cast<int16_t>(height);
    w.text = text;
    w.save_under = 1;
    w.is_open = 0;
    w.saved = nullptr;

    int cw = char_box.x2 + 1;
    int ch = char_box.y2 + 1;
    int x1 = col * cw + display_box.x1;
    int y1 = row * ch + display_box.y1;
    // With cells 8 dots wide, column 10 and width 60 give 80 to 560. The clamping below is done in
    // int, before the values are narrowed to 16 bits.
    int x2 = (col + width) * cw + display_box.x1;
    int y2 = (row + height) * ch + display_box.y1;
    if (x1 < display_box.x1) x1 = display_box.x1;
    if (y1 < display_box.y1) y1 = display_box.y1;
    if (x2 > display_box.x2) x2 = display_box.x2;
    if (y2 > display_box.y2) y2 = display_box.y2;
    w.box = GBox{static_cast<int16_t>(x1), static_cast<int16_t>(y1),
                 static_cast<int16_t>(x2), static_cast<int16_t>(y2)};
}

void defer_screen(void (*draw)(), ScreenWindow* window)
{
    // The window put off would be painted over by the new draw: drawn first.
    if (window_put_off)
        draw_pending_screen();
    // Replaces a draw still waiting, so four requests in a row paint once.
    pending_draw = draw;
    may_put_off = window;
}

void draw_pending_screen()
{
    if (!pending_draw)
        return;
    void (*draw)() = pending_draw;
    // Cleared before drawing, so that the open_window below really draws and does not put the
    // window off again.
    pending_draw = nullptr;
    const bool reopen = window_put_off;
    if (reopen) {
        window_put_off = false;
        // Marked closed again, or open_window would take it for shown and skip saving the picture;
        // the count is raised again there.
        may_put_off->is_open = 0;
        --nopen;
    }
    draw();
    if (reopen)
        open_window(*may_put_off);
}

void forget_pending_screen()
{
    if (window_put_off) {
        window_put_off = false;
        may_put_off->is_open = 0;
        --nopen;
    }
    pending_draw = nullptr;
    may_put_off = nullptr;
}

int open_window_count()
{
    return nopen;
}

void open_window(ScreenWindow& w)
{
    if (pending_draw) {
        if (&w == may_put_off && !window_put_off && w.save_under == 1 && w.is_open != 1) {
            window_put_off = true;
            w.is_open = 1;
            ++nopen;
            return;
        }
        // Another window must save the new picture, not the one the waiting draw will replace.
        draw_pending_screen();
    }
    // An open window is drawn again over its place; the picture saved when
    // it first opened stays the one that closing puts back.
    if (w.save_under == 1 && w.is_open != 1) {
        SavedBox* saved = window_save_box(w.box);
        if (!saved)
            save_failed(w);
        w.saved = saved;
        w.is_open = 1;
        ++nopen;
    }
    fill_box(colour_table[0], MODE_REPLACE, -1, w.box);
    draw_box_outline(colour_table[7], MODE_REPLACE, -1, 0, w.box, display_box);
    draw_text(w);
}

void close_window(ScreenWindow& w)
{
    if (w.is_open != 1 || w.save_under != 1)
        return;
    if (pending_draw) {
        if (window_put_off && &w == may_put_off) {
            // Nothing was painted, so only the marks are undone; the draw itself goes on waiting.
            window_put_off = false;
            w.is_open = 0;
            --nopen;
            return;
        }
        // The draw was asked for before this close, so it also runs first; the other way round it
        // would paint over the picture put back.
        draw_pending_screen();
    }
    --nopen;
    restore_box(w.saved);
    w.saved = nullptr;
    w.is_open = 0;
}
