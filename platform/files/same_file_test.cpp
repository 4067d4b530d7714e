// Outputs told from inputs: every way of naming one file is the same file.
#include "platform/files/same_file.h"
#include "platform/files/scratch_folder_testing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(SameFile, EveryNameOfOneFileIsIt)
{
    TempDir dir;
    const fs::path data = dir.path / "G.ME";
    std::ofstream(data) << "TITLEG:\n";
    // The same bytes as G.ME under another inode: equal contents must not count as the same file.
    std::ofstream(dir.path / "other.me") << "TITLEG:\n";
    // A relative link target is resolved from the link's own folder, so this leads to G.ME beside
    // it.
    fs::create_symlink("G.ME", dir.path / "link.me");
    fs::create_hard_link(data, dir.path / "hard.me");
    fs::create_directory(dir.path / "sub");
    int fd = open(data.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // The identity is plain numbers, so it outlives the descriptor; G.ME stays in place, so its
    // inode cannot pass to another file meanwhile.
    const FileId input = file_id_of_descriptor(fd);
    close(fd);
    const struct {
        fs::path name;
        bool same;
    } cases[] = {
        {data, true},
        {dir.path / "." / "G.ME", true},
        {dir.path / "sub" / ".." / "G.ME", true},
        {dir.path / "link.me", true},
        {dir.path / "hard.me", true},
        {dir.path / "other.me", false},
        {dir.path / "new.png", false},
        {dir.path / "sub", false},
    };
    for (const auto& c : cases) EXPECT_EQ(same_file(input, file_id_of_name(c.name.c_str())), c.same) << c.name;
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    // fstat succeeds on a pipe, so it is the regular-file test that leaves this unknown.
    EXPECT_FALSE(file_id_of_descriptor(pipe_ends[0]).known);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
}
