// The printer byte stream of every layout, byte for byte, and decoded back
// into dots to find the picture turned as the layout says.
#include "printer/layouts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "printer/band_kernels.h"
#include "printer/layouts_testing.h"

namespace {

// The width must be a multiple of 8, since rows hold whole bytes and width / 8 drops any
// remainder. White is a 1 bit here, hence 0xFF.
Picture white_picture(size_t width, size_t height)
{
    return {width, height, Bytes(width / 8 * height, 0xFF)};
}

// The same seed gives the same picture on every run, because the output sequence of mt19937 is
// fixed by the C++ standard.
Picture random_picture(size_t width, size_t height, unsigned seed)
{
    Picture p = white_picture(width, height);
    std::mt19937 random(seed);
    for (uint8_t& b : p.bits) b = uint8_t(random());
    return p;
}

// These are five bytes, which is why the tests below pass 5 as setup_length when the settings are
// the default ones.
const Bytes DEFAULT_SETUP = {0x1B, 'A', 8, 0x1B, 'O'};

// One band as it appears in the stream.
struct Band {
    size_t margin = 0;
    Bytes command;  // ESC L, or ESC * m
    size_t columns = 0;
    Bytes data;
    bool line_feed = false;
};

// Splits a stream of one graphics command per band into its parts.
std::vector<Band> split_bands(const Bytes& s, size_t setup_length)
{
    std::vector<Band> bands;
    // The set-up bytes are skipped unchecked; tests that care about them compare them separately.
    size_t i = setup_length;
    while (i < s.size()) {
        Band band;
        while (i < s.size() && s[i] == ' ') ++band.margin, ++i;
        if (i + 2 > s.size() || s[i] != 0x1B) {
            // ADD_FAILURE records the failure without leaving the function, as the fatal ASSERT
            // macros cannot be used where a value is returned. The bands found so far go back to
            // the caller.
            ADD_FAILURE() << "no graphics command at " << i;
            return bands;
        }
        band.command = {s[i], s[i + 1]};
        i += 2;
        // ESC * has a mode byte between the command and the count, while ESC L goes straight to
        // the count.
        if (band.command[1] == '*') band.command.push_back(s[i++]);
        // The low byte comes first: 0x80 0x02 is 128 + 2 * 256 = 640 columns.
        band.columns = s[i] | size_t(s[i + 1]) << 8;
        i += 2;
        // Modes 39 and 40 carry 24 dots, thus three bytes, for each column counted; the other
        // commands used here carry one.
        size_t per_column = band.command == Bytes{0x1B, '*', 39} || band.command == Bytes{0x1B, '*', 40} ? 3 : 1;
        // The end of the data is found from the count, not by looking for the carriage return,
        // because 0x0D, 0x1B and the space are all valid data bytes.
        band.data.assign(s.begin() + long(i), s.begin() + long(i + band.columns * per_column));
        i += band.columns * per_column;
        EXPECT_EQ(0x0D, s[i]) << "band " << bands.size();
        ++i;
        if (i < s.size() && s[i] == 0x0A) band.line_feed = true, ++i;
        bands.push_back(band);
    }
    return bands;
}

// Paper as dots, rows of printer columns: each band is 8 or 24 dot rows.
using Paper = std::vector<std::vector<bool>>;

// Stacks the bands below each other in stream order, so paper rows run down the page and each band
// adds 8 or 24 of them.
Paper decode(const Bytes& stream, size_t setup_length)
{
    Paper paper;
    for (const Band& band : split_bands(stream, setup_length)) {
        // The band height follows from the data size: 1200 bytes over 400 columns are 3 bytes, or
        // 24 dots, a column.
        size_t dots = band.data.size() / band.columns * 8;
        size_t top = paper.size();
        paper.resize(top + dots, std::vector<bool>(band.columns));
        for (size_t col = 0; col < band.columns; ++col)
            for (size_t d = 0; d < dots; ++d) {
                // Data runs column by column, top byte first. In a 24-dot band, column 2 and dot
                // 10 give byte 2 * 3 + 1 = 7, bit 0x20.
                uint8_t byte = band.data[col * (dots / 8) + d / 8];
                paper[top + d][col] = (byte & (0x80 >> (d % 8))) != 0;
            }
    }
    return paper;
}

// What the printer should put on paper; each 8-dot column byte that would be
// 0x1A appears as 0x0A.
Paper expected_paper(const Picture& p, const PrintSettings& s)
{
    Paper paper;
    if (!s.rotate_8dot && !s.rotate_24dot) {
        // The height is rounded up to whole bands and the added rows stay blank: 37 rows become
        // 40.
        paper.assign((p.height + 7) / 8 * 8, std::vector<bool>(p.width));
        for (size_t y = 0; y < p.height; ++y)
            for (size_t x = 0; x < p.width; ++x) paper[y][x] = p.black(x, y);
    } else {
        size_t repeat = s.single_density ? 1 : 2;
        size_t band = s.rotate_24dot ? 24 : 8;
        // Picture columns become paper rows, rounded up to whole bands: a width of 56 in 24-dot
        // bands gives 72 rows, the last 16 blank.
        paper.assign((p.width + band - 1) / band * band, std::vector<bool>(p.height * repeat));
        // A clockwise quarter turn puts the bottom row leftmost. With height 3 and repeat 2, row y
        // = 2 fills printer columns 0 and 1, and row 0 fills columns 4 and 5.
        for (size_t y = 0; y < p.height; ++y)
            for (size_t x = 0; x < p.width; ++x)
                for (size_t t = 0; t < repeat; ++t) paper[x][(p.height - 1 - y) * repeat + t] = p.black(x, y);
    }
    // The substitution depends on complete column bytes, so it runs only after all dots are
    // placed. Steps of 8 also suit 24-dot bands, whose three bytes a column are each replaced on
    // their own.
    for (size_t top = 0; top < paper.size(); top += 8)
        for (size_t col = 0; col < paper[top].size(); ++col) {
            unsigned byte = 0;
            for (size_t d = 0; d < 8; ++d) byte |= paper[top + d][col] ? 0x80u >> d : 0u;
            // 0x1A has dots 3, 4 and 6 set; clearing dot 3 (bit 0x10) leaves 0x0A.
            if (byte == 0x1A) paper[top + 3][col] = false;  // 0x1A -> 0x0A
        }
    return paper;
}

// Takes 0 for upright, 1 for turned 8-dot and 2 for turned 24-dot bands. The upright layout
// ignores single.
PrintSettings layout(int which, bool single = false)
{
    PrintSettings s;
    s.rotate_8dot = which == 1;
    s.rotate_24dot = which == 2;
    s.single_density = single;
    return s;
}

}  // namespace

TEST(Transpose, MatchesThePixelByPixelDefinition)
{
    std::mt19937 random(7);
    for (int n = 0; n < 2000; ++n) {
        uint8_t rows[8], columns[8];
        for (uint8_t& r : rows) r = uint8_t(random());
        transpose_8x8(rows, columns);
        for (int k = 0; k < 8; ++k)
            for (int j = 0; j < 8; ++j)
                ASSERT_EQ((rows[j] >> (7 - k)) & 1, (columns[k] >> (7 - j)) & 1) << k << "," << j;
    }
}

TEST(Upright, A640x200PictureIs25BandsOf640Columns)
{
    Bytes out = print(PrintSettings{}, white_picture(640, 200));
    // Six spaces are the default margin, and 640 is 0x0280, sent low byte first.
    Bytes band = {' ', ' ', ' ', ' ', ' ', ' ', 0x1B, 'L', 0x80, 0x02};
    band.resize(band.size() + 640, 0x00);
    band.insert(band.end(), {0x0D, 0x0A});
    Bytes expected = DEFAULT_SETUP;
    for (int i = 0; i < 25; ++i) expected.insert(expected.end(), band.begin(), band.end());
    EXPECT_EQ(expected, out);
}

TEST(Upright, LastBandIsPaddedWithWhiteRows)
{
    Picture p = white_picture(8, 10);
    for (uint8_t& b : p.bits) b = 0x00;  // all black
    Bytes out = print(PrintSettings{}, p);
    std::vector<Band> bands = split_bands(out, 5);
    ASSERT_EQ(2u, bands.size());
    EXPECT_EQ(Bytes(8, 0xFF), bands[0].data);
    // Two black rows set only the top two bits, 0x80 + 0x40.
    EXPECT_EQ(Bytes(8, 0xC0), bands[1].data);  // rows 8 and 9 only
}

TEST(Turned, A640x200PictureIs80BandsOf400Columns)
{
    Bytes out = print(layout(1), white_picture(640, 200));
    std::vector<Band> bands = split_bands(out, 5);
    ASSERT_EQ(80u, bands.size());
    size_t length = 0;
    for (const Band& b : bands) {
        EXPECT_EQ(6u, b.margin);
        EXPECT_EQ((Bytes{0x1B, '*', 1}), b.command);
        EXPECT_EQ(400u, b.columns);
        EXPECT_TRUE(b.line_feed);
        // Margin, ESC * with mode and count (5 bytes), data, then CR and LF. Comparing the sum
        // with the stream size shows that nothing else was sent.
        length += 6 + 5 + 400 + 2;
    }
    EXPECT_EQ(5 + length, out.size());
    // The count bytes themselves.
    EXPECT_EQ((Bytes{0x1B, '*', 1, 0x90, 0x01}), Bytes(out.begin() + 11, out.begin() + 16));
}

TEST(Turned, TwentyFourDotBandsCoverThreeByteColumnsTheLastPaddedBlank)
{
    Picture p = white_picture(640, 200);
    for (uint8_t& b : p.bits) b = 0x00;  // all black: data bytes 0xFF
    std::vector<Band> bands = split_bands(print(layout(2), p), 5);
    // 640 dots are 80 byte columns: 26 bands take 78 of them, and the 27th has two left plus a
    // blank third.
    ASSERT_EQ(27u, bands.size());
    EXPECT_EQ((Bytes{0x1B, '*', 40}), bands[0].command);
    EXPECT_EQ(400u, bands[0].columns);
    EXPECT_EQ(Bytes(1200, 0xFF), bands[0].data);
    Bytes last;
    for (int i = 0; i < 400; ++i) last.insert(last.end(), {0xFF, 0xFF, 0x00});
    EXPECT_EQ(last, bands[26].data);
}

TEST(Turned, SingleDensitySendsEachRowOnceWithTheLowerDensityMode)
{
    Picture p = random_picture(48, 5, 3);
    for (int which : {1, 2}) {
        std::vector<Band> bands = split_bands(print(layout(which, true), p), 5);
        ASSERT_FALSE(bands.empty());
        EXPECT_EQ(uint8_t(which == 1 ? 0 : 39), bands[0].command[2]);
        EXPECT_EQ(5u, bands[0].columns);
    }
}

TEST(ZeroXOneA, NeverSentAsDataInAnyLayout)
{
    // Turned: MSP byte 0xE5 inverts to 0x1A. Upright: a column whose rows
    // 3, 4 and 6 are black is 0x1A.
    Picture turned = white_picture(8, 3);
    // Rows go out bottom first and inverted: 0xFF gives 0x00, 0x00 gives 0xFF, and 0xE5 gives
    // 0x1A, replaced by 0x0A. Double density sends each twice; the 24-dot case pads each with two
    // blank bytes.
    turned.bits = {0xE5, 0x00, 0xFF};
    EXPECT_EQ((Bytes{0x00, 0x00, 0xFF, 0xFF, 0x0A, 0x0A}), split_bands(print(layout(1), turned), 5)[0].data);
    EXPECT_EQ((Bytes{0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x0A, 0x00, 0x00}),
              split_bands(print(layout(2, true), turned), 5)[0].data);

    Picture upright = white_picture(8, 8);
    upright.bits = {0xFF, 0xFF, 0xFF, 0x7F, 0x7F, 0xFF, 0x7F, 0xFF};
    Bytes data = split_bands(print(PrintSettings{}, upright), 5)[0].data;
    EXPECT_EQ((Bytes{0x0A, 0, 0, 0, 0, 0, 0, 0}), data);
}

TEST(Bands, LineFeedsAndMarginsFollowTheSettings)
{
    Picture p = white_picture(16, 16);
    PrintSettings s;
    s.line_feed = 0;
    s.margin_spaces = 0;
    Bytes out = print(s, p);
    // Each of the two bands is ESC L with its count (4 bytes), 16 data bytes and a carriage
    // return.
    EXPECT_EQ(5 + 2 * (4 + 16 + 1), out.size());
    for (const Band& b : split_bands(out, 5)) {
        EXPECT_EQ(0u, b.margin);
        EXPECT_FALSE(b.line_feed);
    }
    s.margin_spaces = -3;
    // A negative margin counts as none, so the size is the same as with 0.
    EXPECT_EQ(5 + 2 * (4 + 16 + 1), print(s, p).size());
    s.margin_spaces = 2;
    s.line_feed = -7;  // any non-zero value keeps the line feed
    EXPECT_EQ(5 + 2 * (2 + 4 + 16 + 2), print(s, p).size());
}

TEST(Setup, SpacingValueIsSentAsItsLowByteAndEsc2OnRequest)
{
    PrintSettings s;
    s.line_spacing = 300;
    s.esc2_after_spacing = 1;
    Bytes out = print(s, white_picture(8, 1));
    // 300 & 0xFF is 44. The eighth byte is the first margin space, showing that the bands start
    // right after ESC O.
    EXPECT_EQ((Bytes{0x1B, 'A', 44, 0x1B, '2', 0x1B, 'O', ' '}), Bytes(out.begin(), out.begin() + 8));
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A band of more columns than one command's count (a turned picture taller,
// or an upright one wider, than 65535 dots) is continued by a second command
// on the same line.
TEST(LongBands, AreContinuedOnTheSameLineInEveryLayout)
{
    struct Case {
        const char* name;
        int layout;
        Picture picture;
        Bytes command;
        // Printer columns in the band: 40000 rows sent twice make 80000, while the upright picture
        // has one for each pixel of its width.
        size_t columns;
    } cases[] = {
        {"turned", 1, white_picture(8, 40000), {0x1B, '*', 1}, 80000},
        {"upright", 0, white_picture(72000, 1), {0x1B, 'L'}, 72000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out = print(layout(c.layout), c.picture);
        // the margin, the command, the largest count
        Bytes head = Bytes(6, ' ') + c.command + Bytes{0xFF, 0xFF};
        ASSERT_GE(out.size(), 5 + head.size());
        EXPECT_EQ(head, Bytes(out.begin() + 5, out.begin() + 5 + long(head.size())));
        // For the turned case 80000 - 65535 = 14465, or 0x3881, so the second count is 0x81 0x38.
        const size_t rest = c.columns - 65535;
        const Bytes second_head = c.command + Bytes{uint8_t(rest & 0xFF), uint8_t(rest >> 8)};
        // The second command must follow the first 65535 data bytes directly, with no line end or
        // new margin between them; both layouts here have one byte a column.
        const size_t second = 5 + head.size() + 65535;
        ASSERT_GE(out.size(), second + second_head.size());
        EXPECT_EQ(second_head, Bytes(out.begin() + long(second), out.begin() + long(second + second_head.size())));
        EXPECT_EQ(second + second_head.size() + rest + 2, out.size());
        EXPECT_EQ((Bytes{0x0D, 0x0A}), Bytes(out.end() - 2, out.end()));
    }
}

TEST(RoundTrip, DecodedDotsAreThePictureTurnedAsTheLayoutSays)
{
    struct Case {
        int layout;
        bool single;
        size_t width, height;
    } cases[] = {
        {0, false, 64, 37}, {0, false, 8, 8},    {1, false, 40, 29}, {1, true, 72, 3},
        {2, false, 56, 31}, {2, true, 24, 17},   {2, false, 8, 1},   {1, false, 200, 64},
        // wide enough for the vector paths, with ragged edges
        {0, false, 264, 21}, {1, true, 136, 35}, {1, false, 392, 17}, {2, false, 640, 19},
        {2, true, 208, 33},  {2, false, 200, 5},  {2, false, 400, 70}, {2, true, 392, 40},
        {1, false, 1032, 67}, {0, false, 776, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("layout " + std::to_string(c.layout) + " single " + std::to_string(c.single) + " " +
                     std::to_string(c.width) + "x" + std::to_string(c.height));
        // The seed comes from the case's size, so a failing case fails again with the same
        // picture.
        Picture p = random_picture(c.width, c.height, unsigned(c.width * 131 + c.height));
        PrintSettings s = layout(c.layout, c.single);
        EXPECT_EQ(expected_paper(p, s), decode(print(s, p), 5));
    }
}

// Each path of the band kernels (plain C++, SSE2, AVX2) on pictures wide and
// tall enough for every vector loop, with ragged edges or rows of whole cache
// lines, 0x1A bytes and the bitmap at several places in its cache line: the
// bytes of the plain path are the picture as the layout says, and every
// other path the processor runs gives those bytes.
TEST(KernelPaths, EveryPathGivesTheBytesOfThePlainOne)
{
    // The chosen path outlives this test, so it is kept here and put back at the end.
    const KernelPath widest = kernel_path();
    struct Size {
        size_t width, height;
    } sizes[] = {{1032, 67}, {776, 130}, {1544, 33}, {520, 16}, {8, 40}, {1024, 67}};
    for (const Size& size : sizes) {
        Picture p = random_picture(size.width, size.height, unsigned(size.width + size.height));
        for (size_t i = 0; i < p.bits.size(); i += 5) p.bits[i] = 0xE5;  // 0x1A once inked
        // With the 128-byte rows of the 1024-wide picture, offset 17 makes the turned layouts
        // start with a shorter tile: 47 bytes reach the next cache line, and 24-dot bands take
        // 111, the next such length divisible by 3.
        for (size_t offset : {0, 17, 32}) {
            // The spare 128 bytes cover up to 63 for alignment plus an offset of at most 32.
            std::vector<uint8_t> placed(p.bits.size() + 128);
            // The outer % 64 adds nothing when the buffer already starts on a cache line. The view
            // below points into placed, which must outlive every print of it.
            uint8_t* bits = placed.data() + (64 - reinterpret_cast<uintptr_t>(placed.data()) % 64) % 64 + offset;
            std::memcpy(bits, p.bits.data(), p.bits.size());
            const MspPicture view{p.height, p.width / 8, bits};
            for (int which : {0, 1, 2})
                for (bool single : {false, true}) {
                    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " offset " << offset
                                                    << " layout " << which << " single " << single);
                    const PrintSettings s = layout(which, single);
                    ASSERT_TRUE(use_kernel_path(KernelPath::plain));
                    const Bytes plain = print(s, view);
                    // The plain path is checked against the picture itself, so that agreement
                    // between paths cannot hide an error they share.
                    EXPECT_EQ(expected_paper(p, s), decode(plain, 5));
                    for (KernelPath path : {KernelPath::sse2, KernelPath::avx2}) {
                        if (!use_kernel_path(path)) continue;
                        EXPECT_EQ(plain, print(s, view)) << "path " << int(path);
                    }
                }
        }
    }
    // Skipped paths are named in the output, since the test passes without them. The comparison
    // relies on the KernelPath values rising from plain to avx2.
    for (KernelPath path : {KernelPath::sse2, KernelPath::avx2})
        if (static_cast<int>(path) > static_cast<int>(widest))
            std::cout << "this processor cannot run kernel path " << int(path) << ": not checked\n";
    use_kernel_path(widest);
}
