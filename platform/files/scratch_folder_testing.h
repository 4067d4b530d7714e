// For tests that write files: a fresh folder removed at the end of the test,
// and a file's whole contents.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

inline std::string contents(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        char pattern[] = "/tmp/suite_test.XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // How many files and folders stand in the folder in (by default, this one).
    std::size_t entries(const std::filesystem::path& in) const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(in), {}));
    }
    std::size_t entries() const { return entries(path); }
};
