// The screen model: PC cells from what the inner program wrote, and the key
// reporting requests it made of the terminal.
#include "platform/terminal/screen_model.h"

#include "platform/dos/cp437.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void feed(ScreenModel& model, const std::string& bytes)
{
    model_feed(model, bytes.data(), bytes.size());
}

TEST(ScreenModel, PcCellsFromColoursAndCharacters)
{
    ScreenModel model(25, 80);
    // The wide character takes columns 6 and 7, so z lands in column 8 and the cursor ends in
    // column 9.
    feed(model, "a\033[1;31mb\033[0;44;33mc\033[0;7md\033[0m\xe2\x95\x94\xc3\xa9\xe4\xb8\xadz");
    struct CellCase {
        int col;
        uint16_t cell;
    };
    // The attribute is the foreground plus 16 times the background, both in PC order. For c, 44 is
    // ANSI 4 and PC 1, 33 is ANSI 3 and PC 6, giving 0x16; for b, 31 becomes PC 4 and bold adds 8,
    // giving 0x0C.
    const CellCase cases[] = {
        {0, 0x0761},               // default colours: light grey on black
        {1, 0x0C62},               // bold red: bright red
        {2, 0x1663},               // yellow on blue: brown on blue
        {3, 0x7064},               // reverse
        {4, 0x07C9},               // box drawing corner
        {5, 0x0782},               // e acute
        {6, 0x0700 | unmapped_cp437}, // a wide character outside the code page...
        {7, 0x0700 | unmapped_cp437}, // ...and its right half
        {8, 0x077A},
        {9, 0x0720},               // never written: a blank
    };
    for (const CellCase& c : cases)
        EXPECT_EQ(model_pc_cell(model, 0, c.col), c.cell) << "column " << c.col;
    EXPECT_EQ(model_cursor(model).col, 9);
    // Row 30 is outside the 25 rows, so model_cell makes up an empty cell in default colours
    // without asking libvterm.
    EXPECT_EQ(model_pc_cell(model, 30, 0), 0x0720);
}

TEST(ScreenModel, QueriesAreNotAnsweredByTheModel)
{
    // The outer terminal answers; the model must not write anything back.
    ScreenModel model(25, 80);
    feed(model, "\033[6n\033[c\033[>c");
    EXPECT_EQ(model_cursor(model).col, 0);
}

// Runs the body in a child process so that a hang fails the test instead of
// stopping the run.
bool finishes_within(void (*body)(), int seconds)
{
    pid_t pid = fork();
    if (pid == 0) {
        body();
        // _exit skips the exit handlers and stdio buffers inherited from the parent, which could
        // otherwise repeat the test program's output.
        _exit(0);
    }
    for (int waited = 0; waited < seconds * 100; ++waited) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        usleep(10000);
    }
    // SIGKILL ends even a body stuck in a loop, and the waitpid after it reaps the child so that
    // no zombie is left.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

TEST(ScreenModel, RepeatBeforeAnyCharacterEnds)
{
    EXPECT_TRUE(finishes_within(
        [] {
            // The repeat request comes at once, after a tab, which moves the cursor without
            // writing a character, and after a full reset. Each case gets a new model, so no text
            // from an earlier one is there to repeat.
            for (const char* output : {"\033[b", "\t\033[3b", "\033c\033[b"}) {
                ScreenModel model(25, 80);
                model_feed(model, output, std::char_traits<char>::length(output));
            }
        },
        5));
}

TEST(ScreenModel, TracksKeyReportRequests)
{
    ScreenModel model(25, 80);
    feed(model, "\033[>4;2m");
    EXPECT_EQ(model.inner.keys.modify_other_keys, 2);
    EXPECT_TRUE(model.inner.keys.modes_changed);
    feed(model, "\033[>4m\033[>5u\033[>1u");
    EXPECT_EQ(model.inner.keys.modify_other_keys, 0);
    EXPECT_EQ(model.inner.keys.kitty_depth, 2);
    // Three pops meet a depth of two: the depth stops at 0 and the one pop too many is counted
    // apart.
    feed(model, "\033[<3u");
    EXPECT_EQ(model.inner.keys.kitty_depth, 0);
    EXPECT_EQ(model.inner.keys.kitty_over_pops, 1);
    feed(model, "\033[>4;1m\033c");
    EXPECT_EQ(model.inner.keys.modify_other_keys, 0);
    EXPECT_TRUE(model.inner.keys.reset_seen);
}

// The starts of rows 0 to 3, one letter a row: l line, c continued, u unknown.
std::string row_starts(const ScreenModel& model)
{
    std::string starts;
    for (int row = 0; row < 4; ++row)
        starts += "lcu"[static_cast<int>(model_row_start(model, row))];
    return starts;
}

TEST(ScreenModel, RowsTellWhetherTheTerminalWrappedTextIntoThem)
{
    struct StartCase {
        const char* bytes; // on a 4 x 10 screen
        const char* starts;
    };
    const StartCase cases[] = {
        {"0123456789abc", "lcll"},                      // wrapped once
        {"0123456789abcdefghijklmn", "lccl"},           // twice
        {"0123456789\r\nabc", "llll"},                 // a line end of its own
        {"012345678 abc", "llll"},                      // a blank at the edge: nothing runs on
        {"0123456789\033[2;1Habc", "llll"},             // placed, not run on
        {"\033[4;1H0123456789ab", "lllc"},           // at the bottom: scrolled up with its rows
        {"0123456789ab\033[1;1H\033[L", "llcl"},       // a row inserted above moves them down
        {"0123456789ab\033[?1049h", "llll"},            // the alternate screen...
        {"0123456789ab\033[?1049hxyz\033[?1049l", "lcll"}, // ...and back
    };
    for (const StartCase& c : cases) {
        ScreenModel model(4, 10);
        feed(model, c.bytes);
        EXPECT_EQ(row_starts(model), c.starts) << c.bytes;
    }
    // A change of size leaves rows that ran on without a known start.
    ScreenModel model(4, 10);
    feed(model, "0123456789ab\r\nxy");
    model_resize(model, 4, 8);
    EXPECT_EQ(row_starts(model), "lull");
    model_resize(model, 5, 8);
    EXPECT_EQ(row_starts(model), "uuuu");
}

TEST(ScreenModel, ResizeKeepsCellsInPlace)
{
    ScreenModel model(25, 80);
    // The sequence counts from 1, so 3;5 is row 2, column 4 here, and y and z stand in columns 5
    // and 6.
    feed(model, "\033[3;5Hxyz");
    model_resize(model, 30, 100);
    EXPECT_EQ(model.rows, 30);
    EXPECT_EQ(model_pc_cell(model, 2, 5) & 0xFF, 'y');
    model_resize(model, 10, 20);
    EXPECT_EQ(model_pc_cell(model, 2, 6) & 0xFF, 'z');
    EXPECT_EQ(model_pc_cell(model, 2, 25), 0x0720);
}

} // namespace

namespace {

// Every cell, its colours and attributes, and the cursor, as one text.
std::string snapshot(const ScreenModel& model)
{
    std::string s;
    for (int row = 0; row < model.rows; ++row) {
        for (int col = 0; col < model.cols; ++col) {
            VTermScreenCell c = model_cell(model, row, col);
            // The attribute alone would hide differences: a default foreground and an explicit
            // ANSI 7 both give 7, and the colour types tell them apart.
            s += std::to_string(c.chars[0]) + ',' + std::to_string(c.width) + ',' +
                 std::to_string(pc_attribute_of(model, c)) + ',' + std::to_string(c.fg.type) + ',' +
                 std::to_string(c.bg.type) + ',' + std::to_string(c.bg.indexed.idx) + ' ';
        }
        s += '\n';
    }
    VTermPos pos = model_cursor(model);
    return s + std::to_string(pos.row) + ':' + std::to_string(pos.col);
}

std::string many_lines(int count, bool final_line_feed)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "line " + std::to_string(i) + std::string(static_cast<size_t>(i * 7 % 150), 'x');
        if (i % 5 == 0)
            text += "\ttab\xc3\xa9\xe4\xb8\xad\b";
        if (i + 1 < count || final_line_feed)
            text += "\r\n";
    }
    return text;
}

TEST(ScreenModel, LeavingOutScrolledTextGivesTheSameScreen)
{
    struct Case {
        const char* name;
        std::string before; // output in an earlier chunk
        std::string text;
    };
    const Case cases[] = {
        {"plain", "", many_lines(2000, true)},
        {"coloured pen, cursor high", "\033[3;5H\033[44;33mold text", many_lines(500, false)},
        {"scroll region", "\033[5;20r\033[10;1H", many_lines(500, true)},
        {"whole screen as the region", "\033[1;25r\033[10;1H", many_lines(500, true)},
        {"left and right margins", "\033[?69h\033[5;40s", many_lines(500, true)},
        {"inside a control string", "\033]0;title ", many_lines(500, true) + "\a after"},
        {"line feeds without CR", "", std::string(100, 'a') + std::string(300, '\n') + "end"},
        {"few lines", "", many_lines(40, true)},
    };
    for (const Case& c : cases) {
        ScreenModel fast(25, 80);
        ScreenModel reference(25, 80);
        reference.skip_scrolled_text = false;
        for (ScreenModel* m : {&fast, &reference}) {
            // The two parts must stay separate chunks: an escape byte in the same chunk as the
            // lines is not plain text and would keep the shortcut from being tried.
            model_feed(*m, c.before.data(), c.before.size());
            model_feed(*m, c.text.data(), c.text.size());
        }
        EXPECT_EQ(snapshot(fast), snapshot(reference)) << c.name;
    }
}

} // namespace

namespace {

TEST(CsiGuard, ParametersBeyondWhatTheParserKeepsAreDropped)
{
    struct GuardCase {
        std::string in;
        std::string out;
    };
    std::string many(20, ';');
    // Fifteen separators are kept, and the parameter bytes after them go, digits included, while
    // the final byte stays. In the third case three semicolons leave room for 12 of the 17 colons,
    // so the last 4 is dropped too.
    const GuardCase cases[] = {
        {"\033[1;4;38;5;200mtext", "\033[1;4;38;5;200mtext"},
        {"\033[" + many + "5m", "\033[" + std::string(15, ';') + "m"},
        {"\033[0;39;0;4" + std::string(17, ':') + "4me", "\033[0;39;0;4" + std::string(12, ':') + "me"},
        {"a;;;;;;;;;;;;;;;;;;;;b", "a;;;;;;;;;;;;;;;;;;;;b"}, // not in a sequence
        {"\033([" + many + "x", "\033([" + std::string(15, ';') + "x"}, // capped after an intermediate too
    };
    for (const GuardCase& c : cases) {
        OutputScanner guard;
        std::string filtered;
        EXPECT_EQ(std::string(guard_csi(guard, c.in.data(), c.in.size(), filtered)), c.out);
    }
    // Across pieces.
    OutputScanner guard;
    std::string filtered, joined;
    std::string first = "\033[" + std::string(10, ';');
    std::string second = std::string(10, ';') + "1m";
    // The result may be a view into filtered, which the next call can overwrite, so it is appended
    // at once. The scanner remembers the first ten separators, so only five of the second piece
    // pass.
    joined += guard_csi(guard, first.data(), first.size(), filtered);
    joined += guard_csi(guard, second.data(), second.size(), filtered);
    EXPECT_EQ(joined, "\033[" + std::string(15, ';') + "m");
}

TEST(ScreenModel, ManyParametersAreHarmless)
{
    ScreenModel model(25, 80);
    std::string output = "\033]\033[0;39;0;4" + std::string(40, ':') + "4me\033[" + std::string(200, ';') + "mok";
    model_feed(model, output.data(), output.size());
    EXPECT_EQ(model_pc_cell(model, 0, 1) & 0xFF, 'o');
}

} // namespace
