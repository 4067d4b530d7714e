// The screen in character cells. Characters first: each line of text gets a
// row of its own (the rows between lines are shared out to the ink), each
// word starts at the cell nearest its first letter and its letters follow
// one a cell; a turned text is a column of characters read downwards. Then
// every other cell: a fill pattern (a tile of 8 x 8 pixels anchored to the
// screen, repeated over a large area) is its colour or fill character, any
// other ink a symbol of the pixels it covers, none lost.
#include "platform/monitor/cell_picture.h"

#include <algorithm>
#include <map>

#include "platform/dos/cp437.h"
#include "platform/monitor/cell_ink.h"

namespace {

// A word goes on past up to three blank letters.
constexpr int most_gap = 4 * glyph_width;
// Lines of text whose middles are this close share a row.
constexpr int same_line = 2;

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

namespace {

// The cells being made, and which of them hold a letter.
struct CellSheet {
    int cols, rows;
    std::vector<Cell>& cells;
    std::vector<uint8_t> lettered;
    void put(int row, int col, const Cell& c)
    {
        if (row < 0 || row >= rows || col < 0 || col >= cols)
            return;
        cells[static_cast<size_t>(row) * cols + col] = c;
        lettered[static_cast<size_t>(row) * cols + col] = 1;
    }
    bool free_column(int first, int length, int col) const
    {
        if (first < 0 || first + length > rows || col < 0 || col >= cols)
            return false;
        for (int k = 0; k < length; ++k)
            if (lettered[static_cast<size_t>(first + k) * cols + col])
                return false;
        return true;
    }
};

// The letters shown on the screen (of two at one place, the later), and the
// ink: every pixel not of a shown letter's cell and not background.
std::vector<Letter> shown_letters(const Framebuffer& fb, const std::vector<DrawnGlyph>& glyphs, InkGrid& grid)
{
    const int W = fb.width, H = fb.height;
    grid.width = W;
    grid.height = H;
    grid.ink.resize(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            grid.ink[static_cast<size_t>(y) * W + x] = fb.pixels[static_cast<size_t>(H - 1 - y) * W + x] != 0;
    std::vector<Letter> letters;
    std::map<uint64_t, size_t> place_of;
    for (const DrawnGlyph& g : glyphs) {
        const GlyphLook look = glyph_look(g);
        if (look == GlyphLook::gone)
            continue;
        const GlyphCell c = glyph_cell(g);
        const Letter l{c.x1, H - 1 - c.y2, c.x2, H - 1 - c.y1, g.rotation & 3, g.character, look == GlyphLook::inverse};
        const uint64_t place = static_cast<uint64_t>(static_cast<uint16_t>(g.x)) << 24 |
                               static_cast<uint64_t>(static_cast<uint16_t>(g.y)) << 8 | g.rotation;
        if (auto [it, fresh] = place_of.try_emplace(place, letters.size()); !fresh) {
            letters[it->second] = l;
            continue;
        }
        letters.push_back(l);
        for (int y = l.top; y <= l.bottom; ++y)
            std::fill(grid.ink.begin() + static_cast<long>(y) * W + l.left,
                      grid.ink.begin() + static_cast<long>(y) * W + l.right + 1, 0);
    }
    return letters;
}

// Upright words on their lines' rows, from the cell nearest their first letter.
void place_upright(const std::vector<Word>& words, const std::vector<int>& map, int width, const CellStyle& style,
                   CellSheet& sheet)
{
    const int C = sheet.cols, H = static_cast<int>(map.size());
    for (const Word& w : words) {
        if (w.vertical)
            continue;
        const int row = map[std::clamp(w.letters[0]->middle_y(), 0, H - 1)];
        const int col = std::clamp(static_cast<int>((static_cast<long>(w.letters[0]->left) * C + width / 2) / width), 0, C - 1);
        for (size_t k = 0; k < w.letters.size(); ++k)
            sheet.put(row, col + w.slots[k], letter_cell(*w.letters[k], style));
    }
}

// Turned words, each a column as near its place as the cells that no
// upright text holds allow.
void place_turned(const std::vector<Word>& words, const std::vector<int>& map, int width, const CellStyle& style,
                  CellSheet& sheet)
{
    const int C = sheet.cols, R = sheet.rows, H = static_cast<int>(map.size());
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
        const int ideal_col = std::clamp(static_cast<int>(static_cast<long>(w.letters[0]->middle_x()) * C / width), 0, C - 1);
        int first = ideal, col = ideal_col;
        bool found = false;
        for (int shift = 0; shift < R && !found; ++shift)
            for (int dc : {0, -1, 1})
                for (int f : {ideal - shift, ideal + shift})
                    if (!found && sheet.free_column(f, length, ideal_col + dc)) {
                        first = f;
                        col = ideal_col + dc;
                        found = true;
                    }
        for (size_t k = 0; k < w.letters.size(); ++k)
            if (w.slots[k] < length)
                sheet.put(first + w.slots[k], col, letter_cell(*w.letters[k], style));
    }
}

}  // namespace

void cell_picture(const Framebuffer& fb, const std::vector<DrawnGlyph>& glyphs, const CellLayout& layout,
                  const CellStyle& style, FillPatterns& fills, std::vector<Cell>& cells)
{
    const int W = fb.width, H = fb.height, C = layout.cols, R = layout.rows;
    cells.assign(static_cast<size_t>(C) * R, Cell{});
    if (W <= 0 || H <= 0 || C <= 0 || R <= 0 || fb.pixels.size() < static_cast<size_t>(W) * H)
        return;
    InkGrid grid;
    std::vector<Letter> letters = shown_letters(fb, glyphs, grid);
    const std::vector<Word> words = words_of(letters);
    const std::vector<int> map = row_map(words, H, R);
    CellSheet sheet{C, R, cells, std::vector<uint8_t>(cells.size())};
    place_upright(words, map, W, style, sheet);
    place_turned(words, map, W, style, sheet);

    // The screen rows of each terminal row, and the columns of each column.
    std::vector<int> row_start(R + 1, H);
    for (int y = H - 1; y >= 0; --y)
        row_start[map[y]] = y;
    for (int r = R - 1; r >= 0; --r)
        row_start[r] = std::min(row_start[r], row_start[r + 1]);
    row_start[R] = H;
    std::vector<int> col_start(C + 1);
    for (int c = 0; c <= C; ++c)
        col_start[c] = static_cast<int>(static_cast<long>(c) * W / C);
    const std::vector<uint64_t> patterns = fill_tiles(grid, row_start, col_start, sheet.lettered);
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
            if (!sheet.lettered[static_cast<size_t>(r) * C + c])
                cells[static_cast<size_t>(r) * C + c] =
                    ink_cell(grid, col_start[c], col_start[c + 1], row_start[r], row_start[r + 1], patterns, style, fills);
}
