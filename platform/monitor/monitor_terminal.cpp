// The terminal monitor: the screen drawn in the terminal the program runs in,
// and the keys typed there. Four ways, the best the terminal allows (or the
// one PELTRANE_MONITOR names): kitty images, sixels, the character-cell
// screen (words as characters, ink as symbols) and, for a terminal that
// takes no escape sequence at all, the plain-text screen (the chart as lines
// of text after each line typed). The picture follows the terminal's size,
// never scrolls it, and goes when the program ends.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/dos/cp437_text.h"
#include "platform/graphics/drawn_text.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/palette.h"
#include "platform/monitor/cell_picture.h"
#include "platform/monitor/key_text.h"
#include "platform/monitor/keyboard.h"
#include "platform/monitor/monitors.h"
#include "platform/monitor/raw_terminal.h"
#include "platform/monitor/terminal_kind.h"
#include "platform/monitor/terminal_picture.h"
#include "platform/monitor/terminal_query.h"
#include "platform/tty/raw_mode.h"
#include "platform/tty/terminal_clues.h"

extern char** environ;

namespace {

// The alternate screen, no cursor, no wrap at the right edge (a symbol in
// the last cell would scroll), a clear screen.
const char enter_screen[] = "\033[?1049h\033[?25l\033[?7l\033[0m\033[H\033[2J";
const char leave_screen[] = "\033[0m\033[H\033[2J\033[?7h\033[?25h\033[?1049l";

struct Way {
    const char* name;
    TerminalGraphics graphics;
};
const Way ways[] = {{"kitty", TerminalGraphics::kitty},
                    {"sixel", TerminalGraphics::sixel},
                    {"cells", TerminalGraphics::symbols},
                    {"text", TerminalGraphics::text}};

bool way_forced = false;
TerminalGraphics forced_way = TerminalGraphics::symbols;

TerminalPicture picture;
TerminalAnswers answers;
uint32_t palette[256];
bool is_open = false;

// The character-cell and plain-text screens.
struct CellScreen {
    CellLayout layout;
    CellStyle style;
    FillPatterns fills;
    std::vector<Cell> cells, shown;
};
CellScreen cell_screen;

// Keys of the plain-text screen: the line typed, taken a key at a time.
std::vector<int> typed_line;
size_t typed_at = 0;

void write_out(const std::string& bytes)
{
    write_whole(STDOUT_FILENO, bytes.data(), bytes.size());
}

// The terminal's size, its answers and the window's pixels bounded: none is
// to be trusted (a window of 65535 x 65535 cells, a cell of 0 pixels).
TerminalGeometry measure()
{
    TerminalGeometry g;
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        g.cols = std::min<int>(ws.ws_col, terminal_most_cells);
        g.rows = std::min<int>(ws.ws_row, terminal_most_cells);
    }
    if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        g.cell_width = ws.ws_xpixel / ws.ws_col;
        g.cell_height = ws.ws_ypixel / ws.ws_row;
    } else if (answers.cell_width > 0 && answers.cell_height > 0) {
        g.cell_width = answers.cell_width;
        g.cell_height = answers.cell_height;
    } else if (answers.text_width > 0 && answers.text_height > 0) {
        g.cell_width = answers.text_width / g.cols;
        g.cell_height = answers.text_height / g.rows;
    }
    g.max_width = answers.sixel_width;
    g.max_height = answers.sixel_height;
    return bounded_geometry(g);
}

void start_cells(TerminalGraphics graphics, const TerminalGeometry& g)
{
    const char* term = std::getenv("TERM");
    const bool utf8 = locale_is_utf8();
    if (graphics == TerminalGraphics::text) {
        // Lines scroll by: as many rows as the screen has lines of text.
        cell_screen.layout = cell_layout(g.cols, framebuffer.cell_height > 0 ? framebuffer.height / framebuffer.cell_height : 30,
                                         framebuffer);
        cell_screen.style = {CellSymbols::ascii, false};
    } else {
        cell_screen.layout = cell_layout(g.cols, g.rows, framebuffer);
        cell_screen.style = {terminal_cell_symbols(term, utf8), terminal_has_colours(term, std::getenv("NO_COLOR"))};
    }
    cell_screen.shown.clear();
}

// Starts the picture over at the terminal's present size: the next present
// draws all of it.
void start_over(TerminalGraphics graphics)
{
    const TerminalGeometry g = measure();
    picture_start(picture, graphics, g, palette);
    if (graphics == TerminalGraphics::text) {
        start_cells(graphics, g);
        return;
    }
    if (graphics == TerminalGraphics::symbols)
        start_cells(graphics, g);
    // Every image a row has held since the start, so that those a smaller
    // window no longer shows go too.
    static int most_rows = 0;
    most_rows = std::min(std::max(most_rows, picture.layout.rows), 150);
    TerminalPicture all;
    all.graphics = graphics;
    all.layout.rows = most_rows;
    const std::string removal = picture_removal(all);
    raw_terminal_set_output(enter_screen, removal + leave_screen);
    write_out(removal + "\033[0m\033[H\033[2J");
}

void present_cells(std::string& out)
{
    drawn_glyphs_tidy();
    cell_picture(framebuffer, drawn_glyphs(), cell_screen.layout, cell_screen.style, cell_screen.fills,
                 cell_screen.cells);
    cell_update(cell_screen.cells, cell_screen.layout, cell_screen.shown, out);
}

void present_terminal()
{
    if (!is_open || picture.graphics == TerminalGraphics::text)
        return;
    std::string out;
    if (picture.graphics == TerminalGraphics::symbols)
        present_cells(out);
    else
        picture_update(picture, framebuffer, out);
    write_out(out);
}

void on_resize()
{
    start_over(picture.graphics);
    present_terminal();
}

// What the terminal can show: from its names, or asked; false when it
// answered nothing at all.
bool ask_terminal()
{
    answers = ask_terminal_answers(environ);
    return answers.finished || answers.kitty || answers.cell_width > 0 || answers.text_width > 0;
}

// An exception that ends the program (none is expected) leaves the terminal
// as it was, too.
std::terminate_handler previous_terminate = nullptr;
void restore_and_terminate()
{
    raw_terminal_stop();
    if (previous_terminate)
        previous_terminate();
    std::abort();
}

bool open_text_screen(const DisplayMode& mode)
{
    mode_palette(mode, palette);
    typed_line.clear();
    typed_at = 0;
    drawn_text_note(true);
    is_open = true;
    start_over(TerminalGraphics::text);
    return true;
}

bool open_terminal(const DisplayMode& mode, std::string& why)
{
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        why = "standard input and output are not both a terminal";
        return false;
    }
    const bool plain = terminal_is_plain(environ);
    if ((way_forced && forced_way == TerminalGraphics::text) || (!way_forced && plain))
        return open_text_screen(mode);
    if (!raw_terminal_start()) {
        why = "the terminal cannot be set for single keys";
        return false;
    }
    TerminalGraphics graphics = forced_way;
    if (!way_forced || forced_way != TerminalGraphics::symbols) {
        const bool answered = ask_terminal();
        if (!way_forced) {
            if (!answered) {
                // A terminal that answers nothing may show nothing either.
                raw_terminal_stop();
                return open_text_screen(mode);
            }
            graphics = answers.finished ? choose_terminal_graphics(answers, environ)
                       : answers.kitty    ? TerminalGraphics::kitty
                                          : TerminalGraphics::symbols;
        }
    }
    if (!previous_terminate)
        previous_terminate = std::set_terminate(restore_and_terminate);
    mode_palette(mode, palette);
    drawn_text_note(graphics == TerminalGraphics::symbols);
    write_out(enter_screen);
    is_open = true;
    // The screen is cleared; the first picture is the chart, drawn when the
    // program first waits (not the empty screen before it).
    start_over(graphics);
    return true;
}

void close_terminal()
{
    is_open = false;
    drawn_text_note(false);
    raw_terminal_stop();  // writes the leaving bytes: pictures removed, screen back
}

// The plain-text screen's frame: the chart as lines of text.
void print_text_frame()
{
    drawn_glyphs_tidy();
    cell_picture(framebuffer, drawn_glyphs(), cell_screen.layout, cell_screen.style, cell_screen.fills,
                 cell_screen.cells);
    write_out(cell_text(cell_screen.cells, cell_screen.layout, false));
}

// Keys of the plain-text screen: a line at a time, as the terminal's own
// line editing gives it; its characters are the keys, a line with none is
// Enter and a line of "^" alone Escape. The chart is printed before each
// line is read.
int text_key()
{
    if (typed_at < typed_line.size())
        return typed_line[typed_at++];
    print_text_frame();
    std::string line;
    for (;;) {
        char c;
        ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (line.empty())
                return KEY_NONE;
            break;
        }
        if (c == '\n')
            break;
        if (line.size() < 4096)
            line += c;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // As in a keystroke script, "^" alone is Escape (hard to type in an
    // editor's shell buffer).
    if (line == "^")
        return 27;
    typed_line = keys_from_utf8(line);
    typed_at = 0;
    if (typed_line.empty())
        return 13;
    return typed_line[typed_at++];
}

int terminal_key()
{
    if (!is_open)
        return KEY_NONE;
    if (picture.graphics == TerminalGraphics::text)
        return text_key();
    // Keys typed ahead are taken first: the picture is drawn once they run
    // out, not once for each (a name typed at a prompt, say).
    if (!raw_terminal_pending())
        present_terminal();
    return raw_terminal_key(on_resize);
}

}  // namespace

bool terminal_monitor_force(const char* way)
{
    for (const Way& w : ways)
        if (std::strcmp(w.name, way) == 0) {
            way_forced = true;
            forced_way = w.graphics;
            return true;
        }
    return false;
}

const Monitor terminal_monitor = {"terminal", open_terminal, close_terminal, present_terminal,
                                  terminal_key, false, nullptr};
