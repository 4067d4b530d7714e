// The preview: the printer bytes of every layout painted back into dots give
// the picture, turned as the layout turns it, at the layout's density; and
// the interpreter's view of streams made elsewhere.
#include "printer/preview_page.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "printer/layouts_testing.h"

namespace {

Picture random_picture(size_t width, size_t height, unsigned seed)
{
    Picture p{width, height, Bytes(width / 8 * height)};
    std::mt19937 random(seed);
    for (uint8_t& b : p.bits) b = uint8_t(random() | random());  // mostly paper
    return p;
}

// Every page of the stream's preview, in order.
std::vector<PreviewPage> pages_of(const Bytes& stream)
{
    PreviewPlan plan;
    std::string reason;
    EXPECT_TRUE(plan_preview(stream.data(), stream.size(), plan, reason)) << reason;
    std::vector<PreviewPage> pages;
    EXPECT_TRUE(paint_preview(stream.data(), stream.size(), plan, [&](const PreviewPage& page, size_t index) {
        EXPECT_EQ(pages.size(), index);
        pages.push_back(page);
        return true;
    }));
    EXPECT_EQ(plan.pages, pages.size());
    return pages;
}

// The preview of a stream that fits on one sheet.
PreviewPage preview(const Bytes& stream)
{
    std::vector<PreviewPage> pages = pages_of(stream);
    EXPECT_EQ(1u, pages.size());
    return pages.empty() ? PreviewPage{} : pages[0];
}

using Dots = std::vector<std::vector<bool>>;

// The dots of the page in a box.
Dots dots_of(const PreviewPage& page, size_t left, size_t width)
{
    Dots dots(page.height, std::vector<bool>(width));
    for (size_t y = 0; y < page.height; ++y)
        for (size_t x = 0; x < width && left + x < page.width; ++x) dots[y][x] = page.dot(left + x, y);
    return dots;
}

// The picture as it should come out: upright, or turned a quarter clockwise
// (picture column x becomes paper row x, its bottom row at the left), each
// row twice across in double density; band rows padded blank; a column byte
// of 0x1A printed as 0x0A, so without its fourth dot.
Dots expected_dots(const Picture& p, const PrintSettings& s)
{
    Dots paper;
    const bool turned = s.rotate_8dot || s.rotate_24dot;
    if (!turned) {
        paper.assign((p.height + 7) / 8 * 8, std::vector<bool>(p.width));
        for (size_t y = 0; y < p.height; ++y)
            for (size_t x = 0; x < p.width; ++x) paper[y][x] = p.black(x, y);
    } else {
        const size_t repeat = s.single_density ? 1 : 2, band = s.rotate_24dot ? 24 : 8;
        paper.assign((p.width + band - 1) / band * band, std::vector<bool>(p.height * repeat));
        for (size_t y = 0; y < p.height; ++y)
            for (size_t x = 0; x < p.width; ++x)
                for (size_t t = 0; t < repeat; ++t) paper[x][(p.height - 1 - y) * repeat + t] = p.black(x, y);
    }
    for (size_t top = 0; top < paper.size(); top += 8)
        for (size_t col = 0; col < paper[top].size(); ++col) {
            unsigned byte = 0;
            for (size_t d = 0; d < 8; ++d) byte |= paper[top + d][col] ? 0x80u >> d : 0u;
            if (byte == 0x1A) paper[top + 3][col] = false;
        }
    return paper;
}

}  // namespace

TEST(Preview, EveryLayoutShowsThePictureAtItsDensity)
{
    struct Case {
        const char* what;
        bool p, h, d;
        int x_dpi, y_dpi;
        size_t margin;  // pixels of the six margin spaces: 6/10 inch
    } cases[] = {
        {"upright", false, false, false, 120, 72, 72},
        {"/P", true, false, false, 120, 72, 72},
        {"/P /D", true, false, true, 60, 72, 36},
        {"/H", false, true, false, 360, 180, 216},
        {"/H /D", false, true, true, 180, 180, 108},
        {"/D alone is upright", false, false, true, 120, 72, 72},
    };
    for (const Case& c : cases) {
        for (auto [w, h] : {std::pair<size_t, size_t>{64, 37}, {48, 50}, {8, 1}}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(w) + "x" + std::to_string(h));
            Picture picture = random_picture(w, h, unsigned(w * 7 + h));
            picture.bits[0] = uint8_t(~0x1A);  // a 0x1A data byte in every layout
            PrintSettings s;
            s.rotate_8dot = c.p;
            s.rotate_24dot = c.h;
            s.single_density = c.d;
            PreviewPage page = preview(print(s, picture));
            Dots expected = expected_dots(picture, s);
            EXPECT_EQ(c.x_dpi, page.x_dpi);
            EXPECT_EQ(c.y_dpi, page.y_dpi);
            EXPECT_EQ(size_t(8 * c.x_dpi), page.width);  // a narrow sheet holds them all
            EXPECT_EQ(expected.size(), page.height);
            EXPECT_EQ(expected, dots_of(page, c.margin, expected[0].size()));
            EXPECT_EQ(Dots(page.height, std::vector<bool>(c.margin)), dots_of(page, 0, c.margin));
        }
    }
}

TEST(Preview, LineSpacingAndLineFeedsShowOnThePage)
{
    Picture picture = random_picture(16, 20, 3);
    PrintSettings no_feed;
    no_feed.line_feed = 0;
    no_feed.margin_spaces = 0;
    // Without line feeds the three bands print over one another.
    Dots overprinted(8, std::vector<bool>(16));
    Dots upright = expected_dots(picture, PrintSettings{});
    for (size_t y = 0; y < upright.size(); ++y)
        for (size_t x = 0; x < 16; ++x)
            if (upright[y][x]) overprinted[y % 8][x] = true;
    PreviewPage page = preview(print(no_feed, picture));
    EXPECT_EQ(8u, page.height);
    EXPECT_EQ(overprinted, dots_of(page, 0, 16));
    // ESC A 24: bands 24 dots apart, 16 rows of paper between them.
    PrintSettings wide;
    wide.line_spacing = 24;
    wide.margin_spaces = 0;
    page = preview(print(wide, picture));
    EXPECT_EQ(72u, page.height);
    Dots spread(72, std::vector<bool>(16));
    for (size_t y = 0; y < upright.size(); ++y) spread[y / 8 * 24 + y % 8] = upright[y];
    EXPECT_EQ(spread, dots_of(page, 0, 16));
    // A wide margin makes a wider page.
    PrintSettings far;
    far.margin_spaces = 100;
    EXPECT_EQ(size_t(100 * 12 + 16), preview(print(far, picture)).width);
}

TEST(Preview, StreamsFromElsewhere)
{
    // 72 dpi graphics, LF alone, a form feed and a reset, as other tools send.
    Bytes stream = {0x1B, '@', 0x1B, 'A', 8, 0x1B, '*', 5, 2, 0, 0x80, 0x01, '\n', 0x1B, 'K', 1, 0, 0xFF, '\f', 0x1B, '@'};
    PreviewPage page = preview(stream);
    EXPECT_EQ(72, page.x_dpi);
    EXPECT_EQ(576u, page.width);
    EXPECT_EQ(792u, page.height);  // one 11-inch page
    EXPECT_TRUE(page.dot(0, 0));
    EXPECT_TRUE(page.dot(1, 7));
    EXPECT_FALSE(page.dot(1, 0));
    // ESC K is 60 dpi: on the 72 dpi grid one column is one or two pixels.
    for (size_t y = 8; y < 16; ++y) EXPECT_TRUE(page.dot(0, y));
    EXPECT_FALSE(page.dot(0, 16));
    // Text moves the head a tenth of an inch; ESC 3 and ESC J feed in 1/216.
    stream = {'A', 'B', 0x1B, '3', 72, '\r', '\n', 0x1B, 'J', 216, 0x1B, 'L', 1, 0, 0x80};
    page = preview(stream);
    EXPECT_TRUE(page.dot(0, 72 + 24));
    stream = {'A', 'B', 0x1B, 'L', 1, 0, 0x80};
    page = preview(stream);
    EXPECT_TRUE(page.dot(24, 0));
}

TEST(Preview, StreamsItCannotFollowAreRefusedWithTheirPlace)
{
    struct Case {
        Bytes stream;
        const char* reason;
    } cases[] = {
        {{' ', 0x1B, 'q', 1}, "unknown command ESC q at byte 1"},
        {{0x1B, '*', 9, 1, 0, 0}, "unknown graphics mode ESC * 0x09 at byte 0"},
        {{0x1B, 'L', 3, 0, 1, 2}, "the stream ends inside ESC L at byte 0"},
        {{0x1B, '*', 40, 1, 0, 1, 2}, "the stream ends inside ESC * at byte 0"},
        {{0x1B, 'A'}, "the stream ends inside ESC A at byte 0"},
        {{'\r', 0x1B}, "the stream ends inside a command at byte 1"},
    };
    for (const Case& c : cases) {
        PreviewPlan plan;
        std::string reason;
        EXPECT_FALSE(plan_preview(c.stream.data(), c.stream.size(), plan, reason));
        EXPECT_EQ(c.reason, reason);
    }
}

TEST(Preview, EscTwoPutsIntoForceTheSpacingEscASet)
{
    // One dot a line, three line feeds: where the fourth line lands.
    struct Case {
        const char* what;
        Bytes setup;
        size_t row;  // of the fourth dot, at 72 dpi
    } cases[] = {
        {"ESC A 8 alone", {0x1B, 'A', 8}, 24},
        {"ESC A 8, ESC 2 (as /I sends them)", {0x1B, 'A', 8, 0x1B, '2'}, 24},
        {"ESC 2 with no ESC A: 1/6 inch", {0x1B, '2'}, 36},
        {"ESC 3 then ESC 2: back to ESC A's 8/72", {0x1B, 'A', 8, 0x1B, '3', 72, 0x1B, '2'}, 24},
        {"ESC @ forgets ESC A", {0x1B, 'A', 8, 0x1B, '@', 0x1B, '2'}, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes stream = c.setup;
        for (int line = 0; line < 4; ++line) stream.insert(stream.end(), {0x1B, 'L', 1, 0, 0x80, '\r', '\n'});
        PreviewPage page = preview(stream);
        EXPECT_TRUE(page.dot(0, c.row));
        EXPECT_FALSE(page.dot(0, c.row - 1));
    }
}

TEST(Preview, ALongStreamIsOnePageASheet)
{
    // A dot at the top of the first sheet, a band of 8 dots that crosses from
    // the second sheet to the third (the feeds take the head to 4 dots above
    // the second sheet's end), then three form feeds: the second ends the
    // third sheet, the third gives a fourth, blank.
    Bytes stream = {0x1B, 'L', 1, 0, 0x80, '\r'};
    for (int i = 0; i < 3; ++i) stream.insert(stream.end(), {0x1B, 'J', 255});  // 765/216 inch
    stream.insert(stream.end(), {0x1B, 'A', 12});
    for (int i = 0; i < 10; ++i) stream.push_back('\n');  // 10/6 inch: 5.2 inches in all
    for (int i = 0; i < 14; ++i) stream.insert(stream.end(), {0x1B, 'J', 216});  // 14 inches more
    // 20745/1080 inch so far; 197/72 inch more is 4/72 above 22 inches.
    for (int i = 0; i < 197; ++i) stream.insert(stream.end(), {0x1B, 'J', 3});
    stream.insert(stream.end(), {'\r', 0x1B, 'L', 2, 0, 0xFF, 0xFF, '\f', '\f', '\f'});
    std::vector<PreviewPage> pages = pages_of(stream);
    ASSERT_EQ(4u, pages.size());
    for (const PreviewPage& page : pages) EXPECT_EQ(792u, page.height);
    EXPECT_TRUE(pages[0].dot(0, 0));
    EXPECT_FALSE(pages[1].dot(0, 0));
    // the band: its top four dots end the second sheet, the rest begin the third
    for (size_t x : {0, 1}) {
        for (size_t y = 788; y < 792; ++y) EXPECT_TRUE(pages[1].dot(x, y));
        for (size_t y = 0; y < 4; ++y) EXPECT_TRUE(pages[2].dot(x, y));
        EXPECT_FALSE(pages[2].dot(x, 4));
    }
    // A page holds memory only down to its last dot; a blank page none.
    EXPECT_EQ(1u, pages[0].rows());
    EXPECT_EQ(4u, pages[2].rows());
    EXPECT_EQ(0u, pages[3].rows());
}

TEST(Preview, FormFeedsAloneCostNoRows)
{
    const Bytes stream(8192, '\f');
    PreviewPlan plan;
    std::string reason;
    ASSERT_TRUE(plan_preview(stream.data(), stream.size(), plan, reason));
    EXPECT_EQ(8192u, plan.pages);
    size_t rows = 0, pages = 0;
    paint_preview(stream.data(), stream.size(), plan, [&](const PreviewPage& page, size_t) {
        rows += page.rows();
        return ++pages < 100;  // the writer's failure stops the painting
    });
    EXPECT_EQ(100u, pages);
    EXPECT_EQ(0u, rows);
}
