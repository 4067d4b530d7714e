// A mapped picture cut short by another program: the read error, not a crash.
#include "printer/mapped_input_guard.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/files/replace_file.h"

namespace {

std::string scratch_folder()
{
    char pattern[] = "/tmp/mapped-guard-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "";
}

// Maps a page of a file, cuts the file to nothing and reads the page, with an
// unfinished output in the folder: what a print meets when the picture is
// truncated while its bands are built.
[[noreturn]] void read_a_truncated_mapping(const std::string& folder)
{
    const std::string picture = folder + "/pic.msp";
    int fd = open(picture.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0 || ftruncate(fd, 4096) != 0) std::_Exit(90);
    void* mapped = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapped == MAP_FAILED) std::_Exit(91);
    PendingFile output;
    if (!begin_replace((folder + "/out.prn").c_str(), output)) std::_Exit(92);
    guard_mapped_input(picture.c_str());
    if (ftruncate(fd, 0) != 0) std::_Exit(93);
    volatile unsigned char byte = *static_cast<volatile unsigned char*>(mapped);
    (void)byte;
    std::_Exit(94);  // not reached: the page is gone
}

}  // namespace

TEST(MappedInputGuard, ATruncatedPictureIsAReadErrorAndLeavesNoOutput)
{
    const std::string folder = scratch_folder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EXIT(read_a_truncated_mapping(folder), testing::ExitedWithCode(4),
                "\n\nError in tasselin:\n\nError reading file " + folder +
                    "/pic.msp: the file was cut short while it was read\n\n");
    std::string left = folder + "/pic.msp";
    unlink(left.c_str());
    EXPECT_EQ(rmdir(folder.c_str()), 0) << "the unfinished output file was left behind";
}
