// Printing a file end to end in the process: every failure with its status
// and message, and what is left on disk.
#include "printer/print_msp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "msp/msp.h"
#include "platform/dos/printer_device.h"
#include "printer/layouts_testing.h"
#include "printer/picture_source.h"

namespace fs = std::filesystem;

namespace {

// Runs print_msp on small pictures built in memory and saved in a scratch folder, then checks the
// status, the message, the output bytes and the folder's listing. The expected bytes come from
// expected_stream, which sends the same picture straight into memory, so these tests check the
// path to the output rather than the layout itself. The spooler tests change the global
// spooler_command, which the fixture puts back. The last two tests call the picture reader
// directly, to bound the memory a false header can make it take.
class PrintMsp : public ::testing::Test {
protected:
    fs::path dir;
    // Copied when the fixture is built, before a test body can change the global; TearDown puts it
    // back so that later tests do not inherit a fake spooler.
    std::vector<std::string> saved_spooler = spooler_command;

    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Tests within one process reuse the name, which works because TearDown removes the
        // folder.
        dir = fs::temp_directory_path() / ("print_msp_test." + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        spooler_command = saved_spooler;
        fs::remove_all(dir);
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    // The names in the folder, sorted: no temporary file may be left.
    std::vector<std::string> listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string write_file(const char* name, const Bytes& bytes) const
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller can open the file.
        std::ofstream(path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path(name);
    }
    static Bytes read_file(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Builds a picture file whose bitmap length is independent of the header's width and height,
    // so a test can make one that is cut short: 640 by 200 needs 80 * 200 = 16000 bytes, and
    // passing 15999 leaves it one short.
    static Bytes msp(uint16_t width, uint16_t height, size_t bitmap_bytes, uint8_t fill = 0xFF)
    {
        Bytes bytes(MSP_HEADER_SIZE);
        encode_msp_header(make_msp_header(width, height), bytes.data());
        // The fill reaches only the bytes added here; the header already encoded stays as it is.
        bytes.resize(MSP_HEADER_SIZE + bitmap_bytes, fill);
        return bytes;
    }
    int print(const std::string& input, const std::string& output, std::string& message,
              const PrintSettings& settings = PrintSettings{})
    {
        return print_msp(input.c_str(), output.c_str(), settings, message);
    }
};

Bytes expected_stream(const Bytes& file, const PrintSettings& settings)
{
    MspHeader h = decode_msp_header(file.data());
    return print(settings, MspPicture{h.height, msp_row_bytes(h.width), file.data() + MSP_HEADER_SIZE});
}

}  // namespace

TEST_F(PrintMsp, WritesThePrinterBytesAndSucceedsWithStatusZero)
{
    Bytes file = msp(640, 200, 16000, 0x5A);
    std::string input = write_file("a.msp", file);
    PrintSettings settings;
    settings.rotate_24dot = 1;
    std::string message;
    EXPECT_EQ(PRINT_OK, print(input, path("a.prn"), message, settings));
    EXPECT_EQ(expected_stream(file, settings), read_file(path("a.prn")));
}

// Each input is refused before an output appears, so the listing must show the input alone.
// Pictures with no area share the out of memory status but have their own text.
TEST_F(PrintMsp, FailuresBeforeTheOutputIsCreated)
{
    const std::string short_file = ": it is too short to be a picture";
    struct Case {
        const char* what;
        Bytes file;
        int status;
        std::string after_name;  // the message is "Could not open NAME..." or "Out of memory..."
    } cases[] = {
        {"empty file", {}, PRINT_CANNOT_OPEN_MSP, short_file},
        {"short header", Bytes(31, 'D'), PRINT_CANNOT_OPEN_MSP, short_file},
        {"height 0", msp(640, 0, 100), PRINT_OUT_OF_MEMORY, " is empty (width 640, height 0)"},
        {"width 7", msp(7, 10, 100), PRINT_OUT_OF_MEMORY, " is empty (width 7, height 10)"},
        {"width and height 0", msp(0, 0, 0), PRINT_OUT_OF_MEMORY, " is empty (width 0, height 0)"},
        {"PBM header without a height", {'P', '4', '\n', '8', '\n'}, PRINT_CANNOT_OPEN_MSP,
         ": not a valid PBM header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string input = write_file("in.msp", c.file);
        std::string message;
        EXPECT_EQ(c.status, print(input, path("out.prn"), message));
        // The status selects the start of the message; after_name supplies only what follows the
        // input's name.
        if (c.status == PRINT_OUT_OF_MEMORY)
            EXPECT_EQ("Out of memory: the picture in " + input + c.after_name, message);
        else
            EXPECT_EQ("Could not open " + input + c.after_name, message);
        EXPECT_EQ((std::vector<std::string>{"in.msp"}), listing());
    }
    std::string message;
    EXPECT_EQ(PRINT_CANNOT_OPEN_MSP, print(path("missing.msp"), path("out.prn"), message));
    EXPECT_EQ("Could not open " + path("missing.msp") + ": No such file or directory", message);
    EXPECT_EQ(PRINT_CANNOT_OPEN_MSP, print(dir.string(), path("out.prn"), message));
    EXPECT_EQ("Could not open " + dir.string() + ": Is a directory", message);
}

// The header promises more bitmap than the file holds. Such a print must neither create an output
// nor disturb one that is already there.
TEST_F(PrintMsp, ShortBitmapsAreReadErrorsThatKeepTheOldOutput)
{
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"one byte short", msp(640, 200, 15999)},
        {"no bitmap", msp(640, 200, 0)},
        {"huge header", msp(65535, 65535, 1000)},
        {"rows of (width + 7) / 8 would fit, width / 8 do not", msp(12, 3, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string input = write_file("in.msp", c.file);
        // The first pass has no out.prn, so none may appear; the second puts one there, whose
        // three bytes must survive.
        for (bool old_output : {false, true}) {
            if (old_output) write_file("out.prn", {'o', 'l', 'd'});
            std::string message;
            EXPECT_EQ(PRINT_READ_ERROR, print(input, path("out.prn"), message));
            EXPECT_EQ("Error reading file " + input + ": it ends before the picture does", message);
            if (old_output) {
                EXPECT_EQ((Bytes{'o', 'l', 'd'}), read_file(path("out.prn")));
                EXPECT_EQ((std::vector<std::string>{"in.msp", "out.prn"}), listing());
            } else {
                EXPECT_EQ((std::vector<std::string>{"in.msp"}), listing());
            }
        }
        // Removes the old output so that the next case's first pass again starts without one.
        fs::remove(path("out.prn"));
    }
}

// The names fail at different points of open_print_output: the empty name at its first check, the
// directory as an output written directly, and the two bad paths when the replacement is begun.
// These messages end in a newline, unlike those for read and write errors.
TEST_F(PrintMsp, OutputsThatCannotBeCreated)
{
    std::string input = write_file("in.msp", msp(8, 8, 8));
    write_file("plain", {1});
    fs::create_directories(path("sub"));
    struct Case {
        std::string output;
        const char* reason;
    } cases[] = {
        {path("no/such/dir/x.prn"), "No such file or directory"},
        {path("plain/x.prn"), "Not a directory"},
        {path("sub"), "Is a directory"},
        {"", "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(PRINT_CANNOT_OPEN_OUTPUT, print(input, c.output, message)) << c.output;
        EXPECT_EQ("Could not open " + c.output + ": " + c.reason + "\n", message);
    }
}

TEST_F(PrintMsp, ARegularOutputIsReplacedWholeKeepingItsMode)
{
    Bytes file = msp(64, 30, 240, 0x3C);
    std::string input = write_file("in.msp", file);
    // Much longer than the new output of a 240-byte bitmap, so overwriting in place without
    // truncating would leave a tail of x bytes and fail the comparison.
    write_file("out.prn", Bytes(100000, 'x'));
    fs::permissions(path("out.prn"), fs::perms(0640));
    std::string message;
    EXPECT_EQ(PRINT_OK, print(input, path("out.prn"), message));
    EXPECT_EQ(expected_stream(file, PrintSettings{}), read_file(path("out.prn")));
    EXPECT_EQ(fs::perms(0640), fs::status(path("out.prn")).permissions() & fs::perms::all);
    EXPECT_EQ((std::vector<std::string>{"in.msp", "out.prn"}), listing());
}

// A hard link, a symbolic link and a path with an extra "./" all lead to the input, so comparing
// names would not be enough to refuse them.
TEST_F(PrintMsp, TheInputAsOutputIsRefusedAndLeftIntact)
{
    Bytes file = msp(16, 4, 8, 0x33);
    std::string input = write_file("in.msp", file);
    fs::create_hard_link(input, path("link.msp"));
    fs::create_symlink(input, path("sym.msp"));
    for (std::string output : {input, path("link.msp"), path("sym.msp"), path("./in.msp")}) {
        std::string message;
        EXPECT_EQ(PRINT_CANNOT_OPEN_OUTPUT, print(input, output, message)) << output;
        EXPECT_EQ("Could not open " + output + ": it is the MSP file itself\n", message);
        EXPECT_EQ(file, read_file(input));
    }
}

// On Linux /dev/full opens normally but fails each write with ENOSPC, so the failure arises while
// writing, not while opening.
TEST_F(PrintMsp, AFailedWriteIsAWriteError)
{
    std::string input = write_file("in.msp", msp(640, 200, 16000));
    std::string message;
    EXPECT_EQ(PRINT_WRITE_ERROR, print(input, "/dev/full", message));
    EXPECT_EQ("Error writing file /dev/full: No space left on device", message);
}

TEST_F(PrintMsp, PrinterDeviceGoesToTheSpooler)
{
    Bytes file = msp(64, 30, 240, 0x0F);
    std::string input = write_file("in.msp", file);
    // dd stands in for the print spooler, copying its standard input to a file the test can read.
    // The comparison right after print also needs print_msp to wait until dd has finished.
    spooler_command = {"dd", "of=" + path("spooled"), "status=none"};
    for (const char* device : {"PRN", "prn:", "LPT1", "Lpt1:"}) {
        std::string message;
        EXPECT_EQ(PRINT_OK, print(input, device, message)) << device;
        EXPECT_EQ(expected_stream(file, PrintSettings{}), read_file(path("spooled"))) << device;
        // Each spelling of the device must produce its own file; a leftover would let a later one
        // pass without printing.
        fs::remove(path("spooled"));
    }
    EXPECT_FALSE(fs::exists(dir / "PRN"));
}

TEST_F(PrintMsp, SpoolerFailures)
{
    // The bitmap is 128 * 768 = 98304 bytes; a tiny output could fit in the pipe before a spooler
    // that never reads has ended, and no write would fail.
    std::string input = write_file("in.msp", msp(1024, 768, 128 * 768));
    std::string message;
    spooler_command = {"suite-test-no-such-spooler"};
    EXPECT_EQ(PRINT_CANNOT_OPEN_OUTPUT, print(input, "PRN", message));
    EXPECT_EQ("Could not open PRN: printing needs the lp command (Debian's cups-client)\n", message);
    // The spooler's failing exit status takes precedence over the write's own error text.
    spooler_command = {"false"};  // reports failure
    EXPECT_EQ(PRINT_WRITE_ERROR, print(input, "lpt1", message));
    EXPECT_EQ("Error writing file lpt1: the print spooler reported a failure", message);
    // This spooler exits with success, so the write's own reason remains. The test can finish only
    // if SIGPIPE does not end the process.
    spooler_command = {"true"};  // ends without reading: the writes fail
    EXPECT_EQ(PRINT_WRITE_ERROR, print(input, "prn", message));
    EXPECT_EQ("Error writing file prn: Broken pipe", message);
}

TEST(ErrorBanner, SurroundsTheMessage)
{
    EXPECT_EQ("\n\nError in tasselin:\n\nOut of memory\n\n", error_banner("Out of memory"));
}

// The header claims over 536 million bitmap bytes while the file has 100. The room reserved must
// follow the file's size, and the failed read still keeps the 100 bytes it got.
TEST(MspReader, RoomNeverExceedsWhatTheFileHolds)
{
    Bytes file(MSP_HEADER_SIZE);
    encode_msp_header(make_msp_header(65535, 65535), file.data());
    file.resize(MSP_HEADER_SIZE + 100, 0);
    FILE* f = std::tmpfile();
    std::fwrite(file.data(), 1, file.size(), f);
    // Going back to the start lets the reader meet the header first, and C requires repositioning
    // between writing and reading the same stream.
    std::rewind(f);
    PictureSource source;
    ASSERT_TRUE(open_picture(f, source));
    ASSERT_TRUE(read_picture_header(source));
    ASSERT_TRUE(reserve_picture_bitmap(source));
    EXPECT_LE(source.bits.capacity(), 100u);
    EXPECT_FALSE(read_picture_bitmap(source));
    EXPECT_EQ(100u, source.bits.size());
    std::fclose(f);
}

// A memory stream has no file descriptor to ask for a size, so the reader cannot know the length
// beforehand. It may start with at most 64 KiB and grow by about doubling: for 300000 bytes the
// limit is 600000 + 65536 = 665536.
TEST(MspReader, StreamsOfUnknownSizeGrowOnlyAsBytesArrive)
{
    Bytes file(MSP_HEADER_SIZE);
    encode_msp_header(make_msp_header(65535, 65535), file.data());
    file.resize(MSP_HEADER_SIZE + 300000, 0x42);
    // The stream reads the vector's own memory, so file must stay unchanged in size until fclose.
    FILE* f = fmemopen(file.data(), file.size(), "rb");
    PictureSource source;
    ASSERT_TRUE(open_picture(f, source));
    ASSERT_TRUE(read_picture_header(source));
    ASSERT_TRUE(reserve_picture_bitmap(source));
    EXPECT_LE(source.bits.capacity(), 64u * 1024);
    EXPECT_FALSE(read_picture_bitmap(source));
    EXPECT_EQ(300000u, source.bits.size());
    EXPECT_LE(source.bits.capacity(), 2u * 300000 + 64 * 1024);
    std::fclose(f);
}

TEST(PreviewPages, ALongPreviewNumbersItsPagesBeforeTheExtension)
{
    struct Case {
        const char* name;
        size_t index, pages;
        const char* file;
    } cases[] = {
        {"page.png", 0, 1, "page.png"},          // one sheet: the name as given
        {"page.png", 0, 3, "page-1.png"},
        {"page.png", 2, 3, "page-3.png"},
        {"out/v1.2/page", 1, 2, "out/v1.2/page-2"},  // a dot in a folder is no extension
        {"scan.x.PNG", 9, 10, "scan.x-10.PNG"},
        {".png", 0, 2, ".png-1"},                // a hidden name has no extension
        {"-", 4, 9, "-"},                        // standard output: one page after another
    };
    for (const Case& c : cases) EXPECT_EQ(c.file, preview_page_name(c.name, c.index, c.pages)) << c.name;
}
