// The model of the inner terminal's screen on libvterm, and its PC text view.
#include "platform/terminal/screen_model.h"

#include "platform/dos/cp437.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// ANSI colour order to PC colour order and back (the mapping is its own inverse).
constexpr uint8_t ansi_pc_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// RGB of the sixteen PC colours, for the nearest match of other colours.
constexpr uint8_t pc_rgb[16][3] = {
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
};

// Damage comes cell by cell as characters are written, with the cursor on
// the cell being written; the cursor's move is told once, at the end of a
// run of text. A character written in the last column with the cursor left
// on it has put the cursor past the edge; any other move ends that.
int on_damage(VTermRect rect, void* user)
{
    ScreenModel& model = *static_cast<ScreenModel*>(user);
    ++model.changes;
    // A character written in the first column, with the cursor on it: the
    // row begins a line, unless the cursor stood past the edge of the row
    // above, when the terminal wrapped the text on into this row.
    if (rect.start_col == 0 && rect.end_col <= 2 && rect.end_row == rect.start_row + 1 &&
        rect.start_row >= 0 && rect.start_row < static_cast<int>(model.row_starts.size())) {
        VTermPos pos = model_cursor(model);
        if (pos.row == rect.start_row && pos.col == 0) {
            model.row_starts[static_cast<size_t>(pos.row)] =
                model.cursor_past_edge ? RowStart::continued : RowStart::line;
            model.cursor_past_edge = false;
        }
    }
    if (rect.start_col == model.cols - 1 && rect.end_col == model.cols && rect.end_row == rect.start_row + 1) {
        VTermPos pos = model_cursor(model);
        if (pos.row == rect.start_row && pos.col == model.cols - 1) {
            VTermScreenCell cell = model_cell(model, pos.row, pos.col);
            model.edge_written = cell.chars[0] != 0 && cell.chars[0] != ' ';
            model.cursor_past_edge = model.edge_written;
        }
    }
    return 1;
}

int on_movecursor(VTermPos pos, VTermPos, int, void* user)
{
    ScreenModel& model = *static_cast<ScreenModel*>(user);
    model.cursor_past_edge = model.edge_written && pos.col == model.cols - 1;
    model.edge_written = false;
    return 1;
}

// Rows that move up or down take how they begin along; rows moved within
// themselves keep theirs.
int on_moverect(VTermRect dest, VTermRect src, void* user)
{
    ScreenModel& model = *static_cast<ScreenModel*>(user);
    ++model.changes;
    int shift = dest.start_row - src.start_row;
    std::vector<RowStart>& starts = model.row_starts;
    int rows = static_cast<int>(starts.size());
    if (shift == 0 || src.start_row < 0 || src.end_row > rows || dest.start_row < 0 || dest.end_row > rows)
        return 1;
    bool full_width = src.start_col == 0 && src.end_col == model.cols;
    std::vector<RowStart> before = starts;
    // The rows left behind are blanked.
    for (int row = src.start_row; row < src.end_row; ++row)
        starts[static_cast<size_t>(row)] = RowStart::line;
    for (int row = src.start_row; row < src.end_row; ++row)
        starts[static_cast<size_t>(row + shift)] =
            full_width ? before[static_cast<size_t>(row)] : RowStart::unknown;
    return 1;
}

int on_settermprop(VTermProp prop, VTermValue* value, void* user)
{
    ScreenModel& model = *static_cast<ScreenModel*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE)
        model.cursor_visible = value->boolean;
    if (prop == VTERM_PROP_ALTSCREEN) {
        // The screen shown changes: so do its rows' starts; the alternate
        // screen comes up blank.
        std::swap(model.row_starts, model.other_row_starts);
        if (value->boolean)
            model.row_starts.assign(static_cast<size_t>(model.rows), RowStart::line);
    }
    return 1;
}

void discard_output(const char*, size_t, void*) {}

const VTermScreenCallbacks screen_callbacks = {
    on_damage, on_moverect, on_movecursor, on_settermprop, nullptr, nullptr, nullptr, nullptr,
};

uint8_t nearest_pc_colour(uint8_t r, uint8_t g, uint8_t b)
{
    int best = 0;
    long best_distance = LONG_MAX;
    for (int i = 0; i < 16; ++i) {
        long dr = r - pc_rgb[i][0], dg = g - pc_rgb[i][1], db = b - pc_rgb[i][2];
        long distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

uint8_t pc_colour(const ScreenModel& model, VTermColor colour, uint8_t fallback)
{
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour))
        return fallback;
    if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
        uint8_t idx = colour.indexed.idx;
        return static_cast<uint8_t>(ansi_pc_colour[idx & 7] | (idx & 8));
    }
    model.lib->vterm_screen_convert_color_to_rgb(model.screen, &colour);
    return nearest_pc_colour(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

} // namespace

namespace {

// What one scan of a chunk gathers: the modes followed, and the bytes the
// parser cannot take.
struct FeedListener {
    InnerModes* modes = nullptr;
    std::vector<size_t> excess;
};

ScanListener feed_listener(FeedListener& feed)
{
    ScanListener listener;
    listener.user = &feed;
    listener.sequence = [](void* user, const OutputSequence& sequence) {
        FeedListener& f = *static_cast<FeedListener*>(user);
        if (f.modes)
            follow_sequence(*f.modes, sequence);
    };
    listener.excess_parameter = [](void* user, size_t index) {
        static_cast<FeedListener*>(user)->excess.push_back(index);
    };
    return listener;
}

// The bytes from start on without those at the excess indices.
std::string_view without_excess(const char* bytes, size_t start, size_t length, const std::vector<size_t> &excess,
                                std::string& filtered)
{
    if (excess.empty())
        return std::string_view(bytes + start, length - start);
    filtered.clear();
    size_t next = 0;
    for (size_t i = start; i < length; ++i) {
        while (next < excess.size() && excess[next] < i)
            ++next;
        if (next < excess.size() && excess[next] == i)
            continue;
        filtered += bytes[i];
    }
    return filtered;
}

} // namespace

std::string_view guard_csi(OutputScanner& scanner, const char* bytes, size_t length, std::string& filtered)
{
    FeedListener feed;
    scan_output(scanner, bytes, length, feed_listener(feed));
    return without_excess(bytes, 0, length, feed.excess, filtered);
}

ScreenModel::ScreenModel(int rows_, int cols_)
    : lib(vterm_library()), rows(rows_), cols(cols_), row_starts(static_cast<size_t>(rows_), RowStart::line),
      other_row_starts(static_cast<size_t>(rows_), RowStart::line)
{
    // Whoever starts a model has made sure of the library; a model cannot
    // stand without it.
    if (!lib) {
        std::fprintf(stderr, "the screen model %s\n", VTERM_LIBRARY_MISSING);
        std::abort();
    }
    vt = lib->vterm_new(rows, cols);
    lib->vterm_set_utf8(vt, 1);
    // The outer terminal answers the inner program's queries; the model's
    // own answers are dropped.
    lib->vterm_output_set_callback(vt, discard_output, nullptr);
    screen = lib->vterm_obtain_screen(vt);
    state = lib->vterm_obtain_state(vt);
    lib->vterm_screen_set_callbacks(screen, &screen_callbacks, this);
    lib->vterm_screen_set_damage_merge(screen, VTERM_DAMAGE_CELL);
    lib->vterm_screen_enable_altscreen(screen, 1);
    lib->vterm_screen_reset(screen, 1);
    // libvterm loops for ever on a repeat request (CSI b) before any
    // character was written; a blank written and returned from makes sure
    // there is always one to repeat.
    lib->vterm_input_write(vt, " \r", 2);
    lib->vterm_screen_flush_damage(screen);
}

ScreenModel::~ScreenModel()
{
    lib->vterm_free(vt);
}

namespace {

// Bytes of plain text: they move the cursor and write cells, nothing else.
bool is_plain_byte(unsigned char c)
{
    return c >= 0x20 ? c != 0x7F : (c == '\r' || c == '\n' || c == '\t' || c == '\b');
}

// How much of the output can be left out because it would scroll off the
// screen before the output ends: a run of plain lines, with no margins set,
// from its start up to the CR LF that has one screenful of lines after it.
// Whatever the screen held is scrolled away by at least two screenfuls of
// new lines. 0 when nothing may be left out.
size_t scrolled_off_length(const ScreenModel& model, const char* bytes, size_t length)
{
    size_t rows = static_cast<size_t>(model.rows);
    if (!model.skip_scrolled_text || length < rows * 8 ||
        margins_limit_scrolling(model.inner.margins, model.rows))
        return 0;
    size_t line_feeds = 0;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (!is_plain_byte(c))
            return 0;
        line_feeds += c == '\n';
    }
    if (line_feeds < rows * 3 + 1)
        return 0;
    // The last character written must be among what is kept, for a later
    // repeat request (CSI b).
    size_t seen = 0;
    bool printable = false;
    for (size_t i = length; i-- > 0;) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        printable = printable || c > 0x20;
        if (c == '\n' && ++seen == rows + 1)
            return printable && i > 0 && bytes[i - 1] == '\r' ? i + 1 : 0;
    }
    return 0;
}

} // namespace

void model_feed(ScreenModel& model, const char* bytes, size_t length)
{
    // One scan: the modes the inner program sets, and the parameters the
    // parser cannot take.
    bool at_ground = model.scanner.state == OutputScanner::ground;
    FeedListener feed;
    feed.modes = &model.inner;
    scan_output(model.scanner, bytes, length, feed_listener(feed));
    size_t skip = at_ground ? scrolled_off_length(model, bytes, length) : 0;
    if (skip > 0) {
        // The lines left out end with every row scrolled away and the cursor
        // at the start of the bottom row.
        std::string scroll(static_cast<size_t>(model.rows) * 2 + 1, '\n');
        scroll[0] = '\r';
        model.lib->vterm_input_write(model.vt, scroll.data(), scroll.size());
    }
    std::string filtered;
    std::string_view parsed = without_excess(bytes, skip, length, feed.excess, filtered);
    model.lib->vterm_input_write(model.vt, parsed.data(), parsed.size());
    model.lib->vterm_screen_flush_damage(model.screen);
}

void model_resize(ScreenModel& model, int rows, int cols)
{
    if (rows < 1 || cols < 1 || (rows == model.rows && cols == model.cols))
        return;
    // The text stays where it was, cut or padded at the new width (nothing
    // is wrapped anew): a row that continued the one above may now lack
    // the part that ran on, and with another number of rows the rows may
    // have moved. Such rows no longer tell where their text starts.
    bool same_rows = rows == model.rows;
    for (std::vector<RowStart>* starts : {&model.row_starts, &model.other_row_starts}) {
        for (RowStart& start : *starts)
            if (!same_rows || start == RowStart::continued)
                start = RowStart::unknown;
        starts->resize(static_cast<size_t>(rows), RowStart::unknown);
    }
    model.lib->vterm_set_size(model.vt, rows, cols);
    model.lib->vterm_screen_flush_damage(model.screen);
    model.rows = rows;
    model.cols = cols;
    model.cursor_past_edge = false;
    ++model.changes;
}

RowStart model_row_start(const ScreenModel& model, int row)
{
    if (row < 0 || row >= static_cast<int>(model.row_starts.size()))
        return RowStart::line;
    return model.row_starts[static_cast<size_t>(row)];
}

VTermPos model_cursor(const ScreenModel& model)
{
    VTermPos pos;
    model.lib->vterm_state_get_cursorpos(model.state, &pos);
    return pos;
}

VTermScreenCell model_cell(const ScreenModel& model, int row, int col)
{
    VTermScreenCell cell{};
    if (row >= 0 && row < model.rows && col >= 0 && col < model.cols) {
        model.lib->vterm_screen_get_cell(model.screen, VTermPos{row, col}, &cell);
    } else {
        cell.width = 1;
        cell.fg.type = VTERM_COLOR_DEFAULT_FG;
        cell.bg.type = VTERM_COLOR_DEFAULT_BG;
    }
    return cell;
}

uint8_t pc_attribute_of(const ScreenModel& model, const VTermScreenCell& cell)
{
    uint8_t fg = pc_colour(model, cell.fg, 7);
    uint8_t bg = pc_colour(model, cell.bg, 0) & 7;
    if (cell.attrs.bold && fg < 8)
        fg |= 8;
    if (cell.attrs.reverse) {
        uint8_t t = fg & 7;
        fg = static_cast<uint8_t>((fg & 8) | bg);
        bg = t;
    }
    return static_cast<uint8_t>(fg | (bg << 4) | (cell.attrs.blink ? 0x80 : 0));
}

uint16_t model_pc_cell(const ScreenModel& model, int row, int col)
{
    VTermScreenCell cell = model_cell(model, row, col);
    // The second half of a wide character holds no character of its own.
    uint8_t ch = cell.chars[0] == static_cast<uint32_t>(-1) ? unmapped_cp437
                                                            : cp437_byte_of(cell.chars[0]);
    return static_cast<uint16_t>(ch | (pc_attribute_of(model, cell) << 8));
}
