// The terminal monitor: the screen's picture drawn in the terminal the
// program runs in (kitty images, sixels or block symbols, whichever it
// answers it can show), and the keys typed there. The picture follows the
// terminal's size, never scrolls it, and goes when the program ends.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/monitor/chafa_library.h"
#include "platform/graphics/framebuffer.h"
#include "platform/monitor/keyboard.h"
#include "platform/monitor/monitors.h"
#include "platform/graphics/palette.h"
#include "platform/monitor/raw_terminal.h"
#include "platform/monitor/terminal_picture.h"
#include "platform/monitor/terminal_query.h"

extern char** environ;

namespace {

// The alternate screen, no cursor, no wrap at the right edge (a symbol in
// the last cell would scroll), a clear screen.
const char enter_screen[] = "\033[?1049h\033[?25l\033[?7l\033[0m\033[H\033[2J";
const char leave_screen[] = "\033[0m\033[H\033[2J\033[?7h\033[?25h\033[?1049l";

TerminalPicture picture;
TerminalAnswers answers;
uint32_t palette[256];
bool is_open = false;

void write_out(const std::string& bytes)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = write(STDOUT_FILENO, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

TerminalGeometry measure()
{
    TerminalGeometry g;
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        g.cols = ws.ws_col;
        g.rows = ws.ws_row;
    }
    if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
        g.cell_width = ws.ws_xpixel / g.cols;
        g.cell_height = ws.ws_ypixel / g.rows;
    } else if (answers.cell_width > 0 && answers.cell_height > 0) {
        g.cell_width = answers.cell_width;
        g.cell_height = answers.cell_height;
    } else if (answers.text_width > 0 && answers.text_height > 0) {
        g.cell_width = answers.text_width / g.cols;
        g.cell_height = answers.text_height / g.rows;
    }
    g.max_width = answers.sixel_width;
    g.max_height = answers.sixel_height;
    const char* term = std::getenv("TERM");
    g.half_blocks_only = term && std::strcmp(term, "linux") == 0;
    return g;
}

// Starts the picture over at the terminal's present size: the next present
// draws all of it.
void start_over(TerminalGraphics graphics)
{
    picture_start(picture, graphics, measure(), palette);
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

void present_terminal()
{
    if (!is_open)
        return;
    std::string out;
    picture_update(picture, framebuffer, out);
    write_out(out);
}

void on_resize()
{
    start_over(picture.graphics);
    present_terminal();
}

// What the terminal can show: from its names, or asked.
void ask_terminal()
{
    answers = ask_terminal_answers(environ);
}

bool open_terminal(const DisplayMode& mode, std::string& why)
{
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        why = "standard input and output are not both a terminal";
        return false;
    }
    if (!chafa_library()) {
        why = "the chafa library (libchafa0) is not installed";
        return false;
    }
    if (!raw_terminal_start()) {
        why = "the terminal cannot be set for single keys";
        return false;
    }
    ask_terminal();
    mode_palette(mode, palette);
    write_out(enter_screen);
    is_open = true;
    start_over(choose_terminal_graphics(answers, environ));
    present_terminal();
    return true;
}

void close_terminal()
{
    is_open = false;
    raw_terminal_stop();  // writes the leaving bytes: pictures removed, screen back
}

int terminal_key()
{
    if (!is_open)
        return KEY_NONE;
    // Keys typed ahead are taken first: the picture is drawn once they run
    // out, not once for each (a name typed at a prompt, say).
    if (!raw_terminal_pending())
        present_terminal();
    return raw_terminal_key(on_resize);
}

}  // namespace

const Monitor terminal_monitor = {"terminal", open_terminal, close_terminal, present_terminal,
                                  terminal_key, false, nullptr};
