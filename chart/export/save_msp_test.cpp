// Saving the screen: file sizes and bits per display mode, replacing an older
// file only when complete, and the PNG form read back through libpng.
#include "chart/export/save_msp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <png.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "msp/msp.h"
#include "platform/graphics/graphics.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened yields an empty vector rather than an error, since the stream
// iterator then starts at its end.
Bytes read_file(const fs::path& name)
{
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& name, const std::string& text)
{
    std::ofstream(name, std::ios::binary) << text;
}

// Each test gets an empty directory named after the process id and a headless 640 by 480 screen;
// tests that need another mode call open_screen again.
class SaveMsp : public testing::Test {
protected:
    fs::path dir;

    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("save_msp_test." + std::to_string(getpid()));
        fs::create_directories(dir);
        open_screen("VGA12");
    }
    void TearDown() override
    {
        graphics_term();
        unsetenv("FG_DISPLAY");
        fs::remove_all(dir);
    }
    static void open_screen(const char* mode)
    {
        // SetUp has already opened a screen, so changing mode means closing that one first. The
        // mode travels through the environment and has to be set before graphics_init.
        graphics_term();
        graphics_headless(true);
        setenv("FG_DISPLAY", mode, 1);
        // A failed ASSERT returns from this helper only; a caller that must stop as well wraps the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(0, graphics_init());
    }
    // Only the files the test made: no temporary file is left behind.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order; sorting lets tests compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    int16_t save(const char* name) const { return save_msp((dir / name).c_str()); }
};

// Writes beyond this many bytes fail (EFBIG), while the object lives.
struct FileSizeLimit {
    rlimit old{};
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error the
        // saver can report.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        // Only the soft limit drops. The hard limit stays, so the destructor may raise the soft
        // one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
};

}  // namespace

TEST_F(SaveMsp, EveryDisplayModeGivesHeaderAndAllBackgroundRows)
{
    // Sizes are the 32-byte header plus height times width / 8: for CGAHIRES 32 + 200 * 80 =
    // 16032.
    struct Case {
        const char* mode;
        int width, height;
        size_t file_size;
    } cases[] = {
        {"CGAHIRES", 640, 200, 16032},  {"EGACOLOR", 640, 350, 28032},  {"HERC", 720, 348, 32 + 348 * 90},
        {"CGAMEDRES", 320, 200, 8032},  {"VGA12", 640, 480, 38432},     {"EVGAHIRES", 800, 600, 32 + 600 * 100},
        {"8514A", 1024, 768, 32 + 768 * 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_NO_FATAL_FAILURE(open_screen(c.mode));
        // The box corners are inclusive, hence the + 1: x2 is 639 on a screen 640 wide.
        ASSERT_EQ(c.width, display_box.x2 + 1);
        ASSERT_EQ(c.height, display_box.y2 + 1);
        ASSERT_EQ(1, save("screen.msp"));
        Bytes file = read_file(dir / "screen.msp");
        ASSERT_EQ(c.file_size, file.size());
        uint8_t header[MSP_HEADER_SIZE];
        encode_msp_header(make_msp_header(uint16_t(c.width), uint16_t(c.height)), header);
        EXPECT_EQ(Bytes(header, header + MSP_HEADER_SIZE), Bytes(file.begin(), file.begin() + MSP_HEADER_SIZE));
        // An untouched screen is all background, stored as 1 bits, so every byte after the header
        // is 0xFF.
        EXPECT_EQ(Bytes(c.file_size - MSP_HEADER_SIZE, 0xFF), Bytes(file.begin() + MSP_HEADER_SIZE, file.end()));
    }
}

TEST_F(SaveMsp, InkPixelsAreZeroBitsTopRowFirst)
{
    open_screen("EGACOLOR");
    const int top = display_box.y2, right = display_box.x2;
    draw_dot(colour_table[7], MODE_REPLACE, -1, 0, top);        // row 0, byte 0, 0x80
    draw_dot(colour_table[7], MODE_REPLACE, -1, 9, top - 1);    // row 1, byte 1, 0x40
    draw_dot(3, MODE_REPLACE, -1, right, 0);                    // any colour but the background is ink
    ASSERT_EQ(1, save("dots.msp"));
    Bytes file = read_file(dir / "dots.msp");
    const size_t row = 80, bitmap = MSP_HEADER_SIZE;
    Bytes expected(row * 350, 0xFF);
    // Ink clears its bit, leftmost pixel in the high bit: x = 0 turns 0xFF into 0x7F, and x = 9
    // clears 0x40 of byte 1, giving 0xBF. The last dot, x = 639 at y = 0, is the low bit of the
    // file's final byte, giving 0xFE.
    expected[0] = 0x7F;
    expected[row + 1] = 0xBF;
    expected[row * 350 - 1] = 0xFE;
    EXPECT_EQ(expected, Bytes(file.begin() + bitmap, file.end()));
}

TEST_F(SaveMsp, SavingTwiceReplacesTheFirstFile)
{
    ASSERT_EQ(1, save("twice.msp"));
    // Filling the screen with ink makes the second picture differ from the first in every bitmap
    // byte.
    fill_box(colour_table[7], MODE_REPLACE, -1, display_box);
    ASSERT_EQ(1, save("twice.msp"));
    Bytes file = read_file(dir / "twice.msp");
    EXPECT_EQ(Bytes(80 * 480, 0x00), Bytes(file.begin() + MSP_HEADER_SIZE, file.end()));
    EXPECT_EQ(std::vector<std::string>{"twice.msp"}, files());
}

TEST_F(SaveMsp, FailedSavesLeaveTheOlderFileAndNoTemporaryFile)
{
    // Noise, so that even the compressed PNG is larger than the limit.
    unsigned seed = 1;
    for (int i = 0; i < 20000; ++i) {
        // Unsigned arithmetic wraps, and the fixed seed draws the same dots on every run. The
        // shifts keep the values non-negative as int, so the remainders stay on the screen.
        seed = seed * 1103515245u + 12345u;
        draw_dot(colour_table[7], MODE_REPLACE, -1, int(seed >> 8) % 640, int(seed >> 20) % 480);
    }
    for (const char* name : {"old.msp", "old.png"}) {
        SCOPED_TRACE(name);
        write_file(dir / name, "older picture");
        {
            FileSizeLimit limit(1000);  // the picture is larger
            EXPECT_EQ(0, save(name));
        }
        EXPECT_EQ("older picture", std::string(reinterpret_cast<char*>(read_file(dir / name).data()), 13));
        // "older picture" is 13 bytes long; the size check also catches bytes added after the text
        // compared above.
        EXPECT_EQ(13u, fs::file_size(dir / name));
        EXPECT_EQ(std::vector<std::string>{name}, files());
        // The next round expects its own name to be the only file.
        fs::remove(dir / name);
    }
}

TEST_F(SaveMsp, NamesThatCannotBeCreated)
{
    fs::create_directories(dir / "sub");
    write_file(dir / "plain", "x");
    // In turn: a missing directory, a plain file used as a directory, an existing directory
    // without and with a trailing slash, and an empty name.
    for (const char* name : {"no/such/dir/a.msp", "plain/a.msp", "sub", "sub/", ""}) {
        // The empty name goes in directly, because joining it to dir would give the directory's
        // path instead.
        EXPECT_EQ(0, save_msp(name[0] ? (dir / name).c_str() : "")) << name;
    }
    EXPECT_TRUE(fs::is_directory(dir / "sub"));
    EXPECT_TRUE(fs::is_empty(dir / "sub"));
    EXPECT_EQ((std::vector<std::string>{"plain", "sub"}), files());
}

TEST_F(SaveMsp, NewFilesFollowTheUmaskAndReplacedOnesKeepTheirMode)
{
    // The mask belongs to the whole process, so it is put back at the end. With 022, a file
    // created as 0666 ends up 0644.
    mode_t old_mask = umask(022);
    ASSERT_EQ(1, save("new.msp"));
    EXPECT_EQ(fs::perms(0644), fs::status(dir / "new.msp").permissions());
    write_file(dir / "private.msp", "x");
    // 0600 differs from the 0644 a new file would get, so a mode that was not carried over shows
    // up.
    chmod((dir / "private.msp").c_str(), 0600);
    ASSERT_EQ(1, save("private.msp"));
    EXPECT_EQ(fs::perms(0600), fs::status(dir / "private.msp").permissions());
    umask(old_mask);
}

TEST_F(SaveMsp, PngNamesSaveTheSamePictureAsAOneBitPng)
{
    open_screen("CGAHIRES");
    draw_line_clipped(colour_table[7], MODE_REPLACE, -1, 0, GBox{0, 0, 639, 199}, display_box);
    // Inclusive corners make this 64 columns by 40 rows, 2560 pixels of ink; the diagonal adds
    // more outside it.
    fill_box(colour_table[7], MODE_REPLACE, -1, GBox{100, 20, 163, 59});
    ASSERT_EQ(1, save("chart.msp"));
    // The capitals check that the ending is matched without regard to case.
    ASSERT_EQ(1, save("chart.PNG"));
    Bytes msp = read_file(dir / "chart.msp");
    Bytes png = read_file(dir / "chart.PNG");
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(Bytes({0x89, 'P', 'N', 'G'}), Bytes(png.begin(), png.begin() + 4));
    // Offset 24 follows the 8-byte signature, the chunk's length and type (8 bytes), and the width
    // and height (8 bytes).
    EXPECT_EQ(1, png[24]);  // bit depth
    EXPECT_EQ(0, png[25]);  // greyscale

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(0, png_image_begin_read_from_memory(&image, png.data(), png.size()));
    ASSERT_EQ(640u, image.width);
    ASSERT_EQ(200u, image.height);
    // This format expands each pixel to one byte, 0 or 255, so grey is indexed by y * 640 + x.
    image.format = PNG_FORMAT_GRAY;
    Bytes grey(PNG_IMAGE_SIZE(image));
    ASSERT_NE(0, png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr));
    size_t ink = 0;
    for (size_t y = 0; y < 200; ++y)
        for (size_t x = 0; x < 640; ++x) {
            // For x = 9 this tests mask 0x40 in byte 1 of the row; a set bit is background and
            // must read back as white.
            bool white = msp[MSP_HEADER_SIZE + y * 80 + x / 8] & (0x80 >> (x % 8));
            ASSERT_EQ(white ? 255 : 0, grey[y * 640 + x]) << x << "," << y;
            ink += !white;
        }
    // Two blank pictures would match as well, so the count proves that the drawing reached the
    // files.
    EXPECT_GT(ink, 64u * 40);
}
