// Reading pictures of every format: the format told by the first bytes, the
// rows as the MSP's (1 = paper, padded with paper), and damaged files.
#include "printer/picture_source.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "msp/msp.h"
#include "printer/msp_reader.h"
#include "printer/pbm_reader.h"
#include "printer/png_reader.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds small picture files in memory, reads them back through the public steps (open, header,
// room, bitmap) and compares what comes out. Plain formats are spelled out as bytes and joined
// with the operator below, while the encoded ones come from msp2 and png. One table holds whole
// files that must give exact rows; the other holds damaged ones that must stop at the header or at
// the bitmap, as each case says.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Plain copies of the outcome, because the PictureSource they come from is gone when read returns.
// Fields belonging to steps that were not reached keep their defaults.
struct Read {
    bool header = false, bitmap = false;
    const PictureFormat* format = nullptr;
    size_t width = 0, height = 0;
    Bytes rows;
    std::string reason;
};

Read read(Bytes file)
{
    Read result;
    // The stream reads straight from file, which is taken by value so that there is a writable
    // buffer that lives until the stream is closed.
    FILE* f = fmemopen(file.data(), file.size(), "rb");
    PictureSource source;
    result.header = open_picture(f, source) && read_picture_header(source);
    result.format = source.format;
    if (result.header && reserve_picture_bitmap(source)) {
        result.bitmap = read_picture_bitmap(source);
        // A memory stream is no regular file, so the rows land in bits, and the size of bits is
        // the length to copy.
        result.rows.assign(source.rows(), source.rows() + source.bits.size());
    }
    result.width = source.width;
    result.height = source.height;
    result.reason = source.reason;
    std::fclose(f);
    return result;
}

Bytes msp2(uint16_t width, std::vector<Bytes> packed_rows)
{
    MspHeader h = make_msp_header(width, uint16_t(packed_rows.size()));
    h.key1 = MSP2_KEY1;
    h.key2 = MSP2_KEY2;
    Bytes file(MSP_HEADER_SIZE);
    encode_msp_header(h, file.data());
    // The row map comes before the packed data: one 16-bit length a row, low byte first. A packed
    // row of six bytes gives 06 00.
    for (const Bytes& row : packed_rows) {
        file.push_back(uint8_t(row.size()));
        file.push_back(uint8_t(row.size() >> 8));
    }
    for (const Bytes& row : packed_rows) file.insert(file.end(), row.begin(), row.end());
    return file;
}

// A PNG in memory through libpng's own writer.
Bytes png(int width, int height, png_uint_32 format, const Bytes& pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = format;
    png_alloc_size_t size = 0;
    // The first call has no buffer and only sets size; the second writes into a buffer of that
    // size and sets size to what was really used.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}

}  // namespace

TEST(PictureFormats, EachIsReadAsPaperAndInk)
{
    // Rows are expected with 1 as paper and unused low bits set. In the grey case 127, 128, 0
    // become 0, 1, 0, then five padding ones: 0x5F. In the first MSP row, 2 introduces two literal
    // bytes and 0, 1, 0xAB repeats 0xAB once; at width 20 its low four bits are padding, so it
    // ends as 0xAF.
    struct Case {
        const char* what;
        Bytes file;
        const PictureFormat* format;
        size_t width, height;
        Bytes rows;
    } cases[] = {
        {"P4, width 10: the six bits after the width are paper",
         text("P4\n# made by hand\n10 2\n") + Bytes{0xF0, 0x40, 0x0F, 0xC0}, &PBM_FORMAT, 10, 2,
         Bytes{0x0F, 0xBF, 0xF0, 0x3F}},
        {"P1 with comments and digits run together", text("P1 4 # w\n 2\n1001 0\n1 1 0\n"), &PBM_FORMAT, 4, 2,
         Bytes{0x6F, 0x9F}},
        {"MSP version 2: a literal run and a repeated one", msp2(20, {{2, 0x12, 0x34, 0, 1, 0xAB}, {0, 3, 0x55}}),
         &MSP_FORMAT, 20, 2, Bytes{0x12, 0x34, 0xAF, 0x55, 0x55, 0x5F}},
        {"PNG grey: 128 and above is paper", png(3, 1, PNG_FORMAT_GRAY, {127, 128, 0}), &PNG_FORMAT, 3, 1,
         Bytes{0x5F}},
        {"PNG with alpha: transparent is paper", png(2, 1, PNG_FORMAT_GA, {0, 0, 0, 255}), &PNG_FORMAT, 2, 1,
         Bytes{0xBF}},
        {"PNG colour: dark blue is ink, yellow paper", png(2, 1, PNG_FORMAT_RGB, {20, 20, 120, 250, 240, 30}),
         &PNG_FORMAT, 2, 1, Bytes{0x7F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Read r = read(c.file);
        EXPECT_TRUE(r.header && r.bitmap) << r.reason;
        EXPECT_EQ(c.format, r.format);
        EXPECT_EQ(c.width, r.width);
        EXPECT_EQ(c.height, r.height);
        EXPECT_EQ(c.rows, r.rows);
    }
}

TEST(PictureFormats, DamagedFilesFailAtTheirStep)
{
    Bytes cut_png = png(16, 16, PNG_FORMAT_GRAY, Bytes(256, 0));
    // The closing IEND chunk takes twelve bytes, so cutting twenty reaches into the chunk before
    // it while the header stays whole.
    cut_png.resize(cut_png.size() - 20);
    Bytes no_row_map = msp2(8, {{1, 0}});
    // One byte past the header is half of the two-byte map entry for the only row.
    no_row_map.resize(MSP_HEADER_SIZE + 1);
    // The data falls short or runs over by little: P4 of 16 by 2 needs four bytes and gets three,
    // and an MSP row of width 8 needs one byte and gets two.
    struct Case {
        const char* what;
        Bytes file;
        bool header;  // the header is read, the bitmap is not
        std::string reason;
    } cases[] = {
        {"P4 without a height", text("P4\n8\n"), false, "not a valid PBM header"},
        {"P4 with a letter for the width", text("P4\nx 8\n"), false, "not a valid PBM header"},
        {"P4 of absurd width", text("P4\n99999999 1\n"), false, "not a valid PBM header"},
        {"P4 cut short", text("P4\n16 2\n") + Bytes{1, 2, 3}, true, ""},
        {"P1 with a stray letter", text("P1\n2 1\n1 x\n"), true, ""},
        {"MSP version 2 row longer than the width", msp2(8, {{2, 1, 2}}), true, ""},
        {"MSP version 2 row shorter than the width", msp2(16, {{1, 7}}), true, ""},
        {"MSP version 2 run cut off", msp2(16, {{0, 2}}), true, ""},
        {"MSP version 2 without its row map", no_row_map, true, ""},
        {"PNG cut short", cut_png, true, ""},
        {"PNG signature alone", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, false,
         "it is too short to be a picture"},
        {"PNG with a broken header", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                           0, 0, 0, 0, 0, 0, 0, 1, 8, 0, 0, 0, 0, 0, 0, 0, 0},
         false, "IHDR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Read r = read(c.file);
        EXPECT_EQ(c.header, r.header);
        EXPECT_FALSE(r.bitmap);
        // An empty reason leaves the text unchecked. Otherwise it need only occur somewhere in the
        // message, since libpng words its own errors.
        if (!c.reason.empty()) {
            EXPECT_NE(std::string::npos, r.reason.find(c.reason)) << r.reason;
        }
    }
}
