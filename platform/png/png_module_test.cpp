// The PNG module against libpng and zlib: what our writer writes reads back
// the same through libpng's own reader, small where the picture is plain,
// with the pixel size and zlib's checksums; an interlaced
// picture reads pass by pass into the same pixels as a plain one, every
// pixel once; libpng's errors come back as reasons, never on standard error.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <tuple>
#include <vector>

#include "platform/png/png_checksums.h"
#include "platform/png/png_read.h"
#include "platform/png/png_write.h"
#include "platform/png/row_deflate.h"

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

namespace {

// A picture for the writer from its rows, 1 = white, (width + 7) / 8 bytes each.
struct Rows {
    size_t width = 0;
    std::vector<Bytes> rows;
};

Bytes write_to_memory(const PngPicture& picture, std::string& reason, bool& ok)
{
    char* data = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&data, &size);
    ok = write_png(file, picture, reason);
    std::fclose(file);
    Bytes written(data, data + size);
    std::free(data);
    return written;
}

PngPicture picture_of(const Rows& r)
{
    PngPicture picture;
    picture.width = r.width;
    picture.height = r.rows.size();
    picture.row = [&r](size_t y, uint8_t* row) { std::memcpy(row, r.rows[y].data(), r.rows[y].size()); };
    return picture;
}

// The pixels libpng's own reader finds, 0 or 255, or why it could not.
Bytes libpng_pixels(const Bytes& file, size_t width, size_t height, std::string& failure)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Bytes grey(width * height);
    image.format = PNG_FORMAT_GRAY;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()) || image.width != width ||
        image.height != height || !png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr))
        failure = image.message;
    png_image_free(&image);
    return grey;
}

// The contents the writer meets: paper, ink, noise, hatches (a byte repeated
// along the row, eight rows a period), runs longer than a match, and rows
// that come back from one to eight rows above.
enum class Fill { white, black, random, hatch, long_runs, repeats };

Rows make_rows(Fill fill, size_t width, size_t height, std::mt19937& random)
{
    Rows r{width, std::vector<Bytes>(height, Bytes((width + 7) / 8, 0xFF))};
    const size_t bytes = r.rows.empty() ? 0 : r.rows[0].size();
    for (size_t y = 0; y < height; ++y) {
        Bytes& row = r.rows[y];
        switch (fill) {
        case Fill::white: break;
        case Fill::black: std::fill(row.begin(), row.end(), 0x00); break;
        case Fill::random: for (uint8_t& b : row) b = uint8_t(random()); break;
        case Fill::hatch:
            for (size_t i = 0; i < bytes; ++i) row[i] = uint8_t(~(0x01u << (y % 8)));
            break;
        case Fill::long_runs:
            // runs of 300 to 700 bytes, alternately ink and paper, with a
            // stray pixel now and then
            for (size_t i = 0, run = 0, ink = y % 2; i < bytes; ++i) {
                if (run == 0) run = 300 + random() % 400, ink ^= 1;
                row[i] = ink ? 0x00 : 0xFF;
                if (random() % 997 == 0) row[i] ^= 0x10;
                --run;
            }
            break;
        case Fill::repeats:
            if (y < 8) {
                for (uint8_t& b : row) b = uint8_t(random());
            } else {
                row = r.rows[y - 1 - random() % 8];
                if (random() % 3 == 0) row[random() % bytes] ^= 0x42;
            }
            break;
        }
    }
    return r;
}

}  // namespace

TEST(PngModule, EverythingTheWriterWritesLibpngReadsBackTheSame)
{
    const char* const names[] = {"white", "black", "random", "hatch", "long runs", "repeats"};
    std::mt19937 random(11);
    // 1 to 4097 pixels a row, across a byte and a 258-byte match; 40000
    // pixels (5001 bytes) leave room for six rows above in the 32 KiB a
    // match may reach back, 300000 for none; the tallest ones outgrow the
    // writer's window of rows.
    const std::pair<size_t, size_t> sizes[] = {{1, 1}, {1, 40000}, {7, 3}, {8, 1}, {9, 20}, {640, 480},
                                               {4097, 300}, {40000, 30}, {300000, 3}};
    for (auto [width, height] : sizes)
        for (int f = 0; f < 6; ++f) {
            SCOPED_TRACE(std::string(names[f]) + " " + std::to_string(width) + "x" + std::to_string(height));
            const Rows rows = make_rows(Fill(f), width, height, random);
            std::string reason, failure;
            bool ok = false;
            const Bytes file = write_to_memory(picture_of(rows), reason, ok);
            ASSERT_TRUE(ok) << reason;
            const Bytes grey = libpng_pixels(file, width, height, failure);
            ASSERT_EQ("", failure);
            size_t wrong = 0;
            for (size_t y = 0; y < height; ++y)
                for (size_t x = 0; x < width; ++x)
                    wrong += (rows.rows[y][x / 8] & (0x80 >> (x % 8)) ? 255 : 0) != grey[y * width + x];
            EXPECT_EQ(0u, wrong);
        }
}

TEST(PngModule, PaperAndHatchesPackSmall)
{
    std::mt19937 random(3);
    const size_t raw = 480 * (1 + 80);
    for (Fill fill : {Fill::white, Fill::hatch}) {
        std::string reason;
        bool ok = false;
        const Rows rows = make_rows(fill, 640, 480, random);
        const Bytes file = write_to_memory(picture_of(rows), reason, ok);
        ASSERT_TRUE(ok) << reason;
        EXPECT_LT(file.size(), 2000u);
        EXPECT_LT(file.size(), raw / 10);
    }
}

// The stream alone, for RGB rows (the terminal's pictures): zlib itself
// inflates it to the same rows, runs of one colour (whose bytes differ) and
// rows repeated pack small, and a noisy row still comes back whole.
TEST(PngModule, RgbRowsInflateThroughZlibToTheSameBytes)
{
    std::mt19937 random(5);
    for (size_t width : {1, 2, 5, 640, 7680}) {
        SCOPED_TRACE(width);
        const size_t row_bytes = 3 * width, height = 16;
        Bytes rows(row_bytes * height);
        for (size_t y = 0; y < height; ++y)
            for (size_t x = 0; x < width; ++x) {
                uint8_t* p = rows.data() + y * row_bytes + 3 * x;
                const bool noise = y == 7;
                const uint8_t band = uint8_t(x / 37);
                p[0] = noise ? uint8_t(random()) : uint8_t(0x20 + band);
                p[1] = noise ? uint8_t(random()) : 0x80;
                p[2] = noise ? uint8_t(random()) : uint8_t(0xF0 - band);
            }
        RowDeflate deflate(row_bytes, 3);
        Bytes stream;
        for (size_t y = 0; y < height; ++y) {
            std::memcpy(deflate.next_row(), rows.data() + y * row_bytes, row_bytes);
            deflate.add_row();
            stream.insert(stream.end(), deflate.output(), deflate.output() + deflate.output_size());
            deflate.take_output(deflate.output_size());
        }
        deflate.finish();
        stream.insert(stream.end(), deflate.output(), deflate.output() + deflate.output_size());
        Bytes back(rows.size() + 1);
        uLongf length = back.size();
        ASSERT_EQ(Z_OK, uncompress(back.data(), &length, stream.data(), stream.size()));
        back.resize(length);
        EXPECT_EQ(rows, back);
        if (width >= 640) {
            EXPECT_LT(stream.size(), row_bytes * 3 / 2);  // the noisy row and little more
        }
    }
}

TEST(PngModule, ThePixelSizeIsRecordedInDotsAMetre)
{
    Rows rows{13, {{0x0F, 0xF8}, {0xAA, 0x50}, {0xFF, 0x07}}};
    PngPicture picture = picture_of(rows);
    picture.x_dpi = 120;
    picture.y_dpi = 72;
    std::string reason, failure;
    bool ok = false;
    const Bytes written = write_to_memory(picture, reason, ok);
    ASSERT_TRUE(ok) << reason;
    libpng_pixels(written, 13, 3, failure);
    EXPECT_EQ("", failure);
    // 120 and 72 dots an inch, as dots a metre
    const uint8_t phys[] = {'p', 'H', 'Y', 's', 0, 0, 0x12, 0x74, 0, 0, 0x0B, 0x13, 1};
    EXPECT_NE(written.end(), std::search(written.begin(), written.end(), phys, phys + sizeof phys));
    picture.x_dpi = 0;
    const Bytes plain = write_to_memory(picture, reason, ok);
    const char name[] = "pHYs";
    EXPECT_EQ(plain.end(), std::search(plain.begin(), plain.end(), name, name + 4));
}

// Both forms of Adler-32 and the CRC-32 agree with zlib's, over lengths
// around the vector width and the span between two reductions.
TEST(PngModule, TheChecksumsAreZlibs)
{
    std::mt19937 random(5);
    Bytes bytes(20000);
    for (uint8_t& b : bytes) b = uint8_t(random());
    Bytes ink(20000, 0xFF);
    for (const Bytes* data : {&bytes, &ink})
        for (size_t n : {0, 1, 15, 16, 17, 100, 5551, 5552, 5553, 5552 * 2 + 31, 20000}) {
            SCOPED_TRACE(n);
            const uLong adler = adler32(adler32(0, nullptr, 0), data->data(), uInt(n));
            EXPECT_EQ(adler, adler32_update(1, data->data(), n));
            EXPECT_EQ(adler, adler32_bytewise(1, data->data(), n));
            EXPECT_EQ(crc32(0, data->data(), uInt(n)), crc32_update(0, data->data(), n));
        }
    // in pieces, as the writer gives them
    EXPECT_EQ(adler32(1, bytes.data(), 20000), adler32_update(adler32_update(1, bytes.data(), 7), bytes.data() + 7, 19993));
    EXPECT_EQ(crc32(0, bytes.data(), 20000), crc32_update(crc32_update(0, bytes.data(), 7), bytes.data() + 7, 19993));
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
    FILE* null = std::fopen("/dev/null", "wb");
    ASSERT_NE(nullptr, null);
    for (auto [width, height, expected] : {std::tuple<size_t, size_t, const char*>{8, PNG_MAX_SIDE + 1, "8 x 1000001"},
                                           {PNG_MAX_SIDE + 1, 1, "1000001 x 1"},
                                           {0, 5, "0 x 5"},
                                           {5, 0, "5 x 0"}}) {
        picture.width = width;
        picture.height = height;
        EXPECT_FALSE(write_png(null, picture, reason));
        EXPECT_EQ(std::string("a PNG picture is 1 to 1000000 pixels each way, not ") + expected, reason);
    }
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
