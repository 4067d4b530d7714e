// The screen in character cells. Characters first: each line of text gets a
// row of its own (the rows between lines are shared out to the ink), each
// word starts at the cell nearest its first letter and its letters follow
// one a cell; a turned text is a column of characters read downwards. Then
// every other cell: a fill pattern (a tile of 8 x 8 pixels anchored to the
// screen, repeated over a large area) is its colour or fill character, any
// other ink a symbol of the pixels it covers, none lost.
#include "platform/monitor/cell_picture.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <map>

#include "platform/dos/cp437.h"

namespace {

constexpr int glyph_width = 8;
// A word goes on past up to three blank letters.
constexpr int most_gap = 4 * glyph_width;
// Lines of text whose middles are this close share a row.
constexpr int same_line = 2;

// The ANSI colours of the fill patterns, in order, and the fill characters
// without colours.
constexpr int8_t fill_colours[] = {4, 1, 2, 3, 5, 6, 12, 9, 10, 11, 13, 14};
constexpr char32_t fill_symbols[] = {U'▓', U'▒', U'░', '%', '=', 'o', 'x', '@', '&', '$', '~', 'X'};
constexpr char32_t fill_ascii[] = {'%', '=', 'o', 'x', '@', '&', '$', '~', '"', ';', 'O', 'X'};
constexpr int fill_count = 12;

// A shown character, in pixels from the top left of the screen.
struct Letter {
    int left, top, right, bottom;
    int rotation;
    uint8_t character;
    bool inverse;
    int middle_x() const { return (left + right) / 2; }
    int middle_y() const { return (top + bottom) / 2; }
};

// Letters of one line in reading order; slot k of the word is letter k's
// place counted in letters from the first.
struct Word {
    std::vector<const Letter*> letters;
    std::vector<int> slots;
    bool vertical = false;
};

Cell letter_cell(const Letter& l, const CellStyle& style)
{
    Cell c;
    char32_t u = cp437_glyph(l.character);
    if (style.symbols == CellSymbols::ascii && (u < 0x20 || u > 0x7E))
        u = '?';
    c.ch = u < 0x20 ? U' ' : u;
    c.inverse = l.inverse;
    return c;
}

// Words from letters: those of one line (middles at one height, or one
// column for turned text), each letter within most_gap of the one before.
std::vector<Word> words_of(std::vector<Letter>& letters)
{
    std::vector<Word> words;
    for (int vertical = 0; vertical < 2; ++vertical) {
        std::vector<const Letter*> line;
        for (const Letter& l : letters)
            if ((l.rotation & 1) == vertical)
                line.push_back(&l);
        // Along the line: x for upright text, y for turned.
        auto across = [&](const Letter* l) { return vertical ? l->middle_x() : l->middle_y(); };
        auto along = [&](const Letter* l) { return vertical ? l->top : l->left; };
        std::sort(line.begin(), line.end(), [&](const Letter* a, const Letter* b) {
            return across(a) != across(b) ? across(a) < across(b) : along(a) < along(b);
        });
        for (size_t i = 0; i < line.size();) {
            Word w;
            w.vertical = vertical;
            size_t j = i;
            while (j < line.size() && (j == i || (across(line[j]) == across(line[j - 1]) &&
                                                  line[j]->rotation == line[i]->rotation &&
                                                  along(line[j]) - along(line[j - 1]) >= glyph_width &&
                                                  along(line[j]) - along(line[j - 1]) <= most_gap))) {
                w.letters.push_back(line[j]);
                w.slots.push_back((along(line[j]) - along(line[i]) + glyph_width / 2) / glyph_width);
                ++j;
            }
            // A text turned a quarter counter-clockwise reads upwards: its
            // first letter is the lowest.
            if (vertical && line[i]->rotation == 1) {
                std::reverse(w.letters.begin(), w.letters.end());
                const int last = w.slots.back();
                std::reverse(w.slots.begin(), w.slots.end());
                for (int& s : w.slots)
                    s = last - s;
            }
            // Blanks at either end are no part of the word; a word of blanks is none.
            size_t lead = 0, end = w.letters.size();
            while (lead < end && w.letters[lead]->character == ' ')
                ++lead;
            while (end > lead && w.letters[end - 1]->character == ' ')
                --end;
            if (lead < end) {
                Word t;
                t.vertical = w.vertical;
                for (size_t k = lead; k < end; ++k) {
                    t.letters.push_back(w.letters[k]);
                    t.slots.push_back(w.slots[k] - w.slots[lead]);
                }
                words.push_back(std::move(t));
            }
            i = j;
        }
    }
    return words;
}

// The terminal row of each screen row: the middle of each line of text on
// a row of its own, as near its place as the rows allow, and the screen rows
// between two lines spread evenly over the rows between theirs.
std::vector<int> row_map(const std::vector<Word>& words, int height, int rows)
{
    std::vector<int> middles;
    for (const Word& w : words)
        if (!w.vertical)
            middles.push_back(w.letters[0]->middle_y());
    std::sort(middles.begin(), middles.end());
    std::vector<int> lines;
    for (int m : middles)
        if (lines.empty() || m - lines.back() > same_line)
            lines.push_back(m);
    const int n = static_cast<int>(lines.size());
    std::vector<int> at(n);
    for (int i = 0; i < n; ++i) {
        at[i] = static_cast<int>(static_cast<long>(lines[i]) * rows / height);
        if (i > 0)
            at[i] = std::max(at[i], at[i - 1] + 1);
    }
    for (int i = n - 1; i >= 0; --i) {
        at[i] = std::min(at[i], i + 1 < n ? at[i + 1] - 1 : rows - 1);
        at[i] = std::max(at[i], 0);  // more lines than rows: some share
    }
    // Anchors (screen row, terminal row): the top, each line, the bottom.
    // A line at its own place keeps the even spread's value there, so that
    // with rows enough the spread stays even; one moved sits mid-row.
    std::vector<std::pair<double, double>> anchors{{0, 0}};
    for (int i = 0; i < n; ++i) {
        const double even = static_cast<double>(lines[i]) * rows / height;
        if (lines[i] > anchors.back().first)
            anchors.push_back({static_cast<double>(lines[i]), static_cast<int>(even) == at[i] ? even : at[i] + 0.5});
    }
    anchors.push_back({static_cast<double>(height), static_cast<double>(rows)});
    std::vector<int> map(height);
    size_t a = 0;
    for (int y = 0; y < height; ++y) {
        while (a + 2 < anchors.size() && y >= anchors[a + 1].first)
            ++a;
        const auto [y0, r0] = anchors[a];
        const auto [y1, r1] = anchors[a + 1];
        const double r = y1 > y0 ? r0 + (r1 - r0) * (y - y0) / (y1 - y0) : r0;
        map[y] = std::clamp(static_cast<int>(r), 0, rows - 1);
    }
    return map;
}

// Character of a cell's dots: bit k of the braille order (dots 1 2 3 in
// the left column, 4 5 6 in the right, 7 and 8 below them).
constexpr uint8_t dot_bit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

char32_t ascii_of_dots(uint8_t d)
{
    auto row = [&](int r) { return (d & dot_bit[r][0] ? 1 : 0) | (d & dot_bit[r][1] ? 2 : 0); };
    const int count = std::popcount(d);
    if (count == 0)
        return ' ';
    if (count >= 7)
        return '#';
    int left = 0, right = 0, full_row = -1, others = 0;
    for (int r = 0; r < 4; ++r) {
        left += row(r) & 1;
        right += row(r) >> 1;
        if (row(r) == 3 && full_row < 0)
            full_row = r;
    }
    for (int r = 0; r < 4; ++r)
        if (r != full_row)
            others += std::popcount(static_cast<unsigned>(row(r)));
    const bool upright = left >= 3 || right >= 3;
    if (upright && full_row >= 0 && others >= 2 && left + right < 7)
        return '+';
    if (upright && (left == 0 || right == 0 || left + right >= 6))
        return '|';
    if (full_row >= 0 && others <= 1)
        return full_row == 3 ? '_' : '-';
    const bool high_left = row(0) & 1 || row(1) & 1, high_right = row(0) & 2 || row(1) & 2;
    const bool low_left = row(2) & 1 || row(3) & 1, low_right = row(2) & 2 || row(3) & 2;
    if (high_left && low_right && !high_right && !low_left)
        return '\\';
    if (high_right && low_left && !high_left && !low_right)
        return '/';
    if (count <= 2)
        return d & 0x1B ? '\'' : '.';
    return '*';
}

char32_t symbol_of_dots(uint8_t d, CellSymbols symbols)
{
    switch (symbols) {
    case CellSymbols::braille: return d == 0 ? U' ' : d == 0xFF ? U'█' : U'\u2800' + d;
    case CellSymbols::blocks: {
        const bool top = d & 0x1B, bottom = d & 0xE4;
        return top && bottom ? U'█' : top ? U'▀' : bottom ? U'▄' : U' ';
    }
    default: return ascii_of_dots(d);
    }
}

}  // namespace

int FillPatterns::index_of(uint64_t tile)
{
    auto it = std::find(tiles.begin(), tiles.end(), tile);
    if (it != tiles.end())
        return static_cast<int>(it - tiles.begin());
    tiles.push_back(tile);
    return static_cast<int>(tiles.size()) - 1;
}

CellLayout cell_layout(int term_cols, int term_rows, const Framebuffer& fb)
{
    CellLayout l;
    const int cols = std::clamp(term_cols, 1, 1000), rows = std::clamp(term_rows, 1, 1000);
    // A cell twice as high as wide: 4:3 is 8 columns for 3 rows.
    const int font_cols = std::max(1, fb.width / glyph_width);
    const int font_rows = fb.cell_height > 0 ? std::max(1, fb.height / fb.cell_height) : rows;
    l.cols = std::min(cols, std::max(font_cols, rows * 8 / 3));
    l.rows = std::min(rows, std::max(font_rows, (l.cols * 3 + 7) / 8));
    l.col = (cols - l.cols) / 2;
    return l;
}

void cell_picture(const Framebuffer& fb, const std::vector<DrawnGlyph>& glyphs, const CellLayout& layout,
                  const CellStyle& style, FillPatterns& fills, std::vector<Cell>& cells)
{
    const int W = fb.width, H = fb.height, C = layout.cols, R = layout.rows;
    cells.assign(static_cast<size_t>(C) * R, Cell{});
    if (W <= 0 || H <= 0 || C <= 0 || R <= 0 || fb.pixels.size() < static_cast<size_t>(W) * H)
        return;
    // The shown letters, and the pixels they cover: those are no ink.
    std::vector<Letter> letters;
    std::vector<uint8_t> ink(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ink[static_cast<size_t>(y) * W + x] = fb.pixels[static_cast<size_t>(H - 1 - y) * W + x] != 0;
    // Of two shown at one place, the later.
    std::map<uint64_t, size_t> place_of;
    for (const DrawnGlyph& g : glyphs) {
        const GlyphLook look = glyph_look(g);
        if (look == GlyphLook::gone)
            continue;
        const uint64_t place = static_cast<uint64_t>(static_cast<uint16_t>(g.x)) << 24 |
                               static_cast<uint64_t>(static_cast<uint16_t>(g.y)) << 8 | g.rotation;
        if (auto [it, fresh] = place_of.try_emplace(place, letters.size()); !fresh) {
            const GlyphCell c = glyph_cell(g);
            letters[it->second] = Letter{c.x1, H - 1 - c.y2, c.x2, H - 1 - c.y1, g.rotation & 3, g.character,
                                         look == GlyphLook::inverse};
            continue;
        }
        const GlyphCell c = glyph_cell(g);
        Letter l{c.x1, H - 1 - c.y2, c.x2, H - 1 - c.y1, g.rotation & 3, g.character, look == GlyphLook::inverse};
        letters.push_back(l);
        for (int y = l.top; y <= l.bottom; ++y)
            std::fill(ink.begin() + static_cast<long>(y) * W + l.left, ink.begin() + static_cast<long>(y) * W + l.right + 1,
                      0);
    }
    std::vector<Word> words = words_of(letters);
    const std::vector<int> map = row_map(words, H, R);
    auto col_of = [&](int x) { return std::clamp(static_cast<int>((static_cast<long>(x) * C + W / 2) / W), 0, C - 1); };
    std::vector<uint8_t> lettered(cells.size());
    auto put = [&](int row, int col, const Cell& c) {
        if (row < 0 || row >= R || col < 0 || col >= C)
            return;
        cells[static_cast<size_t>(row) * C + col] = c;
        lettered[static_cast<size_t>(row) * C + col] = 1;
    };
    // Upright text first: its rows are the lines'.
    for (const Word& w : words) {
        if (w.vertical)
            continue;
        const int row = map[std::clamp(w.letters[0]->middle_y(), 0, H - 1)];
        const int col = col_of(w.letters[0]->left);
        for (size_t k = 0; k < w.letters.size(); ++k)
            put(row, col + w.slots[k], letter_cell(*w.letters[k], style));
    }

    // Then turned text, each a column as near its place as the cells that
    // no upright text holds allow.
    for (const Word& w : words) {
        if (!w.vertical)
            continue;
        int top = H, bottom = 0;
        for (const Letter* l : w.letters) {
            top = std::min(top, l->top);
            bottom = std::max(bottom, l->bottom);
        }
        const int length = std::min(w.slots.back() + 1, R);
        const int mid = map[std::clamp((top + bottom) / 2, 0, H - 1)];
        const int ideal = std::clamp(mid - length / 2, 0, R - length);
        const int ideal_col = std::clamp(static_cast<int>(static_cast<long>(w.letters[0]->middle_x()) * C / W), 0, C - 1);
        auto free_at = [&](int first, int col) {
            if (first < 0 || first + length > R || col < 0 || col >= C)
                return false;
            for (int k = 0; k < length; ++k)
                if (lettered[static_cast<size_t>(first + k) * C + col])
                    return false;
            return true;
        };
        int first = ideal, col = ideal_col;
        bool found = false;
        for (int shift = 0; shift < R && !found; ++shift)
            for (int dc : {0, -1, 1})
                for (int f : {ideal - shift, ideal + shift})
                    if (!found && free_at(f, ideal_col + dc)) {
                        first = f;
                        col = ideal_col + dc;
                        found = true;
                    }
        for (size_t k = 0; k < w.letters.size(); ++k)
            if (w.slots[k] < length)
                put(first + w.slots[k], col, letter_cell(*w.letters[k], style));
    }
    // The screen rows of each terminal row, and the columns of each column.
    std::vector<int> row_start(R + 1, H);
    for (int y = H - 1; y >= 0; --y)
        row_start[map[y]] = y;
    for (int r = R - 1; r >= 0; --r)
        row_start[r] = std::min(row_start[r], row_start[r + 1]);
    row_start[R] = H;
    auto col_start = [&](int c) { return static_cast<int>(static_cast<long>(c) * W / C); };

    // Fill patterns: tiles that a 16 x 16 window of pixels repeats exactly,
    // found in two windows at least.
    auto pixel = [&](int x, int y) { return ink[static_cast<size_t>(y) * W + x]; };
    auto tile_bit = [&](int x, int y) { return static_cast<uint64_t>(1) << (((H - 1 - y) & 7) << 3 | (x & 7)); };
    std::map<uint64_t, int> seen;
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c) {
            const int x0 = (col_start(c) + col_start(c + 1)) / 2 - 8, y0 = (row_start[r] + row_start[r + 1]) / 2 - 8;
            if (x0 < 0 || y0 < 0 || x0 + 16 > W || y0 + 16 > H || lettered[static_cast<size_t>(r) * C + c])
                continue;
            uint64_t on = 0, off = 0;
            for (int y = y0; y < y0 + 16; ++y)
                for (int x = x0; x < x0 + 16; ++x)
                    (pixel(x, y) ? on : off) |= tile_bit(x, y);
            if ((on & off) == 0 && on != 0 && ~on != 0)
                ++seen[on];
        }
    std::vector<uint64_t> patterns;
    for (const auto& [tile, count] : seen)
        if (count >= 2)
            patterns.push_back(tile);

    for (int r = 0; r < R; ++r) {
        const int y0 = row_start[r], y1 = row_start[r + 1];
        for (int c = 0; c < C; ++c) {
            if (lettered[static_cast<size_t>(r) * C + c] || y1 <= y0)
                continue;
            const int x0 = col_start(c), x1 = col_start(c + 1);
            if (x1 <= x0)
                continue;
            uint8_t dots = 0;
            int count = 0, bx0 = x1, bx1 = x0 - 1, by0 = y1, by1 = y0 - 1;
            for (int y = y0; y < y1; ++y) {
                const int dy = std::min(3, (y - y0) * 4 / (y1 - y0));
                for (int x = x0; x < x1; ++x)
                    if (pixel(x, y)) {
                        dots |= dot_bit[dy][(x - x0) * 2 / (x1 - x0)];
                        ++count;
                        bx0 = std::min(bx0, x);
                        bx1 = std::max(bx1, x);
                        by0 = std::min(by0, y);
                        by1 = std::max(by1, y);
                    }
            }
            Cell& cell = cells[static_cast<size_t>(r) * C + c];
            // The pattern the cell's ink agrees with best, pixel for pixel,
            // inside the edge of its ink (a bar's or swatch's outline), over
            // the rows that have ink (not the gap between two swatches).
            if (bx1 - bx0 >= 4) {
                ++bx0;
                --bx1;
            }
            if (by1 - by0 >= 4) {
                ++by0;
                --by1;
            }
            std::vector<int> inked_rows;
            for (int y = by0; y <= by1; ++y)
                for (int x = bx0; x <= bx1; ++x)
                    if (pixel(x, y)) {
                        inked_rows.push_back(y);
                        break;
                    }
            const int area = (bx1 - bx0 + 1) * static_cast<int>(inked_rows.size());
            int best = -1;
            long best_agree = 0;
            // Enough of it to tell, and not a line (one pixel across or down).
            if (count >= 4 && area >= 12 && bx1 - bx0 >= 2 && inked_rows.size() >= 3)
                for (size_t p = 0; p < patterns.size(); ++p) {
                    long agree = 0;
                    for (int y : inked_rows)
                        for (int x = bx0; x <= bx1; ++x)
                            agree += ((patterns[p] & tile_bit(x, y)) != 0) == (pixel(x, y) != 0);
                    if (agree > best_agree) {
                        best_agree = agree;
                        best = static_cast<int>(p);
                    }
                }
            if (best >= 0 && best_agree * 100 >= static_cast<long>(area) * 85) {
                const int k = fills.index_of(patterns[best]) % fill_count;
                if (style.colours) {
                    cell.ch = style.symbols == CellSymbols::ascii ? U'#' : U'█';
                    cell.colour = fill_colours[k];
                } else {
                    cell.ch = style.symbols == CellSymbols::ascii ? fill_ascii[k] : fill_symbols[k];
                }
                continue;
            }
            cell.ch = symbol_of_dots(dots, style.symbols);
        }
    }
}

void cell_update(const std::vector<Cell>& cells, const CellLayout& layout, std::vector<Cell>& shown,
                 std::string& out)
{
    const bool all = shown.size() != cells.size();
    int at_row = -1, at_col = -1, colour = -2;
    bool inverse = false;
    for (int y = 0; y < layout.rows; ++y)
        for (int x = 0; x < layout.cols; ++x) {
            const size_t i = static_cast<size_t>(y) * layout.cols + x;
            const Cell& cell = cells[i];
            if (!all && cell == shown[i])
                continue;
            char code[48];
            if (y != at_row || x != at_col) {
                std::snprintf(code, sizeof code, "\033[%d;%dH", layout.row + y + 1, layout.col + x + 1);
                out += code;
            }
            if (cell.colour != colour || cell.inverse != inverse) {
                out += "\033[0";
                if (cell.colour >= 0) {
                    std::snprintf(code, sizeof code, ";%d", cell.colour < 8 ? 30 + cell.colour : 90 + cell.colour - 8);
                    out += code;
                }
                out += cell.inverse ? ";7m" : "m";
                colour = cell.colour;
                inverse = cell.inverse;
            }
            const char32_t ch = cell.ch < 0x20 || (cell.ch >= 0x7F && cell.ch < 0xA0) ? U'?' : cell.ch;
            append_utf8(out, ch);
            at_row = y;
            at_col = x + 1 < layout.cols ? x + 1 : -1;  // the last column keeps the cursor
        }
    if (colour >= 0 || inverse)
        out += "\033[0m";
    shown = cells;
}

std::string cell_text(const std::vector<Cell>& cells, const CellLayout& layout, bool raw_line_ends)
{
    std::string out;
    for (int y = 0; y < layout.rows; ++y) {
        std::string line;
        for (int x = 0; x < layout.cols; ++x) {
            const char32_t ch = cells[static_cast<size_t>(y) * layout.cols + x].ch;
            line += ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : ch == 0 ? ' ' : '?';
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += raw_line_ends ? "\r\n" : "\n";
    }
    return out;
}
