// The PNG module against libpng itself: what the writer writes reads back
// the same through libpng's own reader, with the pixel size; an interlaced
// picture reads pass by pass into the same pixels as a plain one, every
// pixel once; libpng's errors come back as reasons, never on standard error.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "platform/png/png_read.h"
#include "platform/png/png_write.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A grey picture written by libpng's writer, interlaced or not.
Bytes grey_png(size_t width, size_t height, const Bytes& grey, bool interlaced)
{
    char* data = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&data, &size);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) ADD_FAILURE() << "libpng could not write the fixture";
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_GRAY,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_bytep> rows(height);
    for (size_t y = 0; y < height; ++y) rows[y] = const_cast<uint8_t*>(grey.data() + y * width);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    Bytes out(data, data + size);
    std::free(data);
    return out;
}

struct Memory {
    const Bytes& bytes;
    size_t at = 8;  // the signature, read by the caller
    size_t operator()(uint8_t* out, size_t n)
    {
        n = std::min(n, bytes.size() - at);
        std::memcpy(out, bytes.data() + at, n);
        at += n;
        return n;
    }
};

// Every pixel the reader hands over, and how many times each came.
struct Read {
    bool ok = false;
    std::string reason;
    PngHeader header;
    Bytes grey;
    std::vector<int> times;
};

Read read_png(const Bytes& file)
{
    Read r;
    Memory memory{file};
    PngReader reader([&](uint8_t* b, size_t n) { return memory(b, n); }, 8);
    if (!reader.read_header(r.header)) {
        r.reason = reader.reason();
        return r;
    }
    r.grey.assign(r.header.width * r.header.height, 0);
    r.times.assign(r.grey.size(), 0);
    r.ok = reader.read_rows([&](const PngRowPiece& piece) {
        for (size_t i = 0; i < piece.count; ++i) {
            const size_t at = piece.y * r.header.width + piece.first_x + i * piece.x_step;
            r.grey[at] = piece.pixels[i * r.header.channels];
            ++r.times[at];
        }
    });
    r.reason = reader.reason();
    return r;
}

}  // namespace

TEST(PngModule, AnInterlacedPictureReadsAsThePlainOneEveryPixelOnce)
{
    std::mt19937 random(7);
    for (auto [w, h] : {std::pair<size_t, size_t>{1, 1}, {3, 2}, {9, 17}, {64, 5}, {33, 40}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Bytes grey(w * h);
        for (uint8_t& g : grey) g = uint8_t(random());
        Read plain = read_png(grey_png(w, h, grey, false));
        Read interlaced = read_png(grey_png(w, h, grey, true));
        ASSERT_TRUE(plain.ok) << plain.reason;
        ASSERT_TRUE(interlaced.ok) << interlaced.reason;
        EXPECT_TRUE(interlaced.header.interlaced);
        EXPECT_EQ(grey, plain.grey);
        EXPECT_EQ(grey, interlaced.grey);
        EXPECT_EQ(std::vector<int>(w * h, 1), interlaced.times);
    }
}

TEST(PngModule, TheWriterWritesWhatLibpngReadsBack)
{
    PngPicture picture;
    picture.width = 13;
    picture.height = 3;
    picture.x_dpi = 120;
    picture.y_dpi = 72;
    const Bytes rows = {0x0F, 0xF8, 0xAA, 0x50, 0xFF, 0x07};  // 1 = white
    picture.row = [&](size_t y, uint8_t* row) { std::memcpy(row, rows.data() + y * 2, 2); };
    char* data = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&data, &size);
    std::string reason;
    ASSERT_TRUE(write_png(file, picture, reason)) << reason;
    std::fclose(file);
    Bytes written(data, data + size);
    std::free(data);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, written.data(), written.size()));
    EXPECT_EQ(13u, image.width);
    EXPECT_EQ(3u, image.height);
    image.format = PNG_FORMAT_GRAY;
    Bytes grey(13 * 3);
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr));
    for (size_t y = 0; y < 3; ++y)
        for (size_t x = 0; x < 13; ++x)
            EXPECT_EQ(rows[y * 2 + x / 8] & (0x80 >> (x % 8)) ? 255 : 0, grey[y * 13 + x]) << x << "," << y;
    // 120 and 72 dots an inch, as dots a metre
    const uint8_t phys[] = {'p', 'H', 'Y', 's', 0, 0, 0x12, 0x74, 0, 0, 0x0B, 0x13, 1};
    EXPECT_NE(written.end(), std::search(written.begin(), written.end(), phys, phys + sizeof phys));
}

TEST(PngModule, FailuresComeBackAsReasonsAndNothingOnStandardError)
{
    PngPicture picture;
    picture.width = 8;
    picture.height = 100000;
    picture.row = [](size_t, uint8_t* row) { row[0] = 0xFF; };
    std::string reason;
    testing::internal::CaptureStderr();
    FILE* full = std::fopen("/dev/full", "wb");
    if (full) {
        EXPECT_FALSE(write_png(full, picture, reason));
        EXPECT_EQ("No space left on device", reason);
        EXPECT_EQ(ENOSPC, errno);
        std::fclose(full);
    }
    picture.height = PNG_MAX_SIDE + 1;
    FILE* null = std::fopen("/dev/null", "wb");
    ASSERT_NE(nullptr, null);
    EXPECT_FALSE(write_png(null, picture, reason));
    EXPECT_EQ("Invalid IHDR data", reason);
    std::fclose(null);

    // A header wider than the limit; a file cut inside its rows.
    Bytes wide = grey_png(4, 2, Bytes(8, 0), false);
    wide[16] = 0x00, wide[17] = 0x0F, wide[18] = 0x42, wide[19] = 0x41;  // width 1000001
    const uLong crc = crc32(0, wide.data() + 12, 17);
    for (int i = 0; i < 4; ++i) wide[29 + i] = uint8_t(crc >> (24 - 8 * i));
    Read r = read_png(wide);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ("Invalid IHDR data", r.reason);
    Bytes cut = grey_png(64, 64, Bytes(64 * 64, 9), false);
    cut.resize(cut.size() - 30);
    Read c = read_png(cut);
    EXPECT_TRUE(c.header.width == 64 && !c.ok);
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

TEST(PngModule, TheLeastFileAPictureNeedsIsDeflatesBestPacking)
{
    PngHeader grey_alpha{40000, 40000, 2, 8, 2, true};
    EXPECT_GT(png_least_file_bytes(grey_alpha), size_t{3000000});  // 3.2 GB of rows at 1032 to 1
    PngHeader one_bit{60000, 60000, 1, 1, 1, false};
    EXPECT_LT(png_least_file_bytes(one_bit), size_t{450000});  // a white page packs to 580 KB
    // a real picture is never below it
    Bytes white = grey_png(600, 600, Bytes(600 * 600, 255), false);
    Read r = read_png(white);
    EXPECT_LE(png_least_file_bytes(r.header), white.size());
}
