// The chart program's layers point one way: a file of one layer includes
// headers of its own layer and of the layers below it, never above.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// From the bottom up; a folder of chart/ not listed here is a fault too, so
// that a new layer is given its place.
const char* const layers[] = {"screen", "document", "render", "export", "shell"};

int rank_of(const std::string& layer)
{
    for (int i = 0; i < static_cast<int>(std::size(layers)); ++i)
        if (layer == layers[i]) return i;
    return -1;
}

// The layer folder named by a line of the form #include "chart/LAYER/...",
// or an empty text when the line is no such include.
std::string included_layer(const std::string& line)
{
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return "";
    i = line.find_first_not_of(" \t", i + 1);
    const std::string keyword = "include";
    if (i == std::string::npos || line.compare(i, keyword.size(), keyword) != 0) return "";
    i = line.find_first_not_of(" \t", i + keyword.size());
    const std::string prefix = "\"chart/";
    if (i == std::string::npos || line.compare(i, prefix.size(), prefix) != 0) return "";
    i += prefix.size();
    const std::size_t end = line.find_first_of("/\"", i);
    if (end == std::string::npos || line[end] != '/' || end == i) return "";
    return line.substr(i, end - i);
}

// Every include of the tree under chart_dir that points to a higher layer
// (or comes from or goes to an unknown one), as "file:line: text".
std::vector<std::string> upward_includes(const fs::path& chart_dir)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(chart_dir)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), chart_dir);
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h" && ext != ".inc") continue;
        const std::string from = relative.begin()->string();
        const bool top_level = std::next(relative.begin()) == relative.end();
        const int from_rank = top_level ? static_cast<int>(std::size(layers)) : rank_of(from);
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string to = included_layer(line);
            if (to.empty()) continue;
            const int to_rank = rank_of(to);
            if (from_rank < 0 || to_rank < 0 || to_rank > from_rank)
                found.push_back(relative.string() + ":" + std::to_string(number) + ": " + line);
        }
    }
    return found;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

TEST(Layers, NoIncludePointsUpward)
{
    const char* dir = std::getenv("SOURCE_DIR");
    const fs::path chart_dir = fs::path(dir ? dir : ".") / "chart";
    ASSERT_TRUE(fs::is_directory(chart_dir / "shell")) << chart_dir;
    const std::vector<std::string> found = upward_includes(chart_dir);
    EXPECT_TRUE(found.empty()) << "includes that point to a higher layer:\n" << joined(found);
}

// The check itself, on a small tree: what it must find and what it must let be.
TEST(Layers, FindsUpwardAndUnknownIncludes)
{
    const fs::path root = fs::temp_directory_path() / ("layers_test_" + std::to_string(getpid()));
    fs::remove_all(root);
    const struct {
        const char* file;
        const char* text;
    } files[] = {
        {"document/reader.cpp", "#include \"chart/document/reader.h\"\n#include \"chart/screen/fatal.h\"\n"
                                "  #  include \"chart/render/redraw.h\"\n"},
        {"render/key.h", "#include <cstdio>\n#include \"chart/shell/menus.h\"\n"},
        {"export/save.cpp", "#include \"chart/render/redraw.h\"\n"},
        {"shell/main.cpp", "#include \"chart/export/save.h\"\n#include \"chart/extra/x.h\"\n"},
        {"extra/x.cpp", "#include \"chart/screen/keys.h\"\n"},
    };
    for (const auto& f : files) {
        fs::create_directories((root / f.file).parent_path());
        std::ofstream(root / f.file) << f.text;
    }
    std::vector<std::string> found = upward_includes(root);
    std::sort(found.begin(), found.end());
    const std::vector<std::string> expected = {
        "document/reader.cpp:3:   #  include \"chart/render/redraw.h\"",
        "extra/x.cpp:1: #include \"chart/screen/keys.h\"",
        "render/key.h:2: #include \"chart/shell/menus.h\"",
        "shell/main.cpp:2: #include \"chart/extra/x.h\"",
    };
    EXPECT_EQ(found, expected);
    fs::remove_all(root);
}

}  // namespace
