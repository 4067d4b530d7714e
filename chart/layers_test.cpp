// The layers point one way: a file of one layer includes headers of its own
// layer and of the layers it stands on, never above, and always by their
// path from the top of the tree (a relative include would slip past). The
// chart program's layers stand in a row; the platform's as their libraries
// link (platform/CMakeLists.txt).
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

// A layer: its folder, and the folders of the same tree it may include
// besides its own.
struct Layer {
    const char* name;
    std::vector<std::string> below;
};

// A tree (a folder at the top): its layers, and the other trees its files
// may include. A folder of the tree not listed is a fault too, so that a
// new layer is given its place; files at the tree's top may include any of
// its layers.
struct Tree {
    const char* name;
    std::vector<Layer> layers;
    std::vector<std::string> other_trees;
};

const Tree chart_tree = {"chart",
                         {{"screen", {}},
                          {"document", {"screen"}},
                          {"render", {"screen", "document"}},
                          {"export", {"screen", "document", "render"}},
                          {"shell", {"screen", "document", "render", "export"}}},
                         {"platform", "msp"}};

const Tree platform_tree = {"platform",
                            {{"cli", {}},
                             {"dos", {}},
                             {"files", {}},
                             {"tty", {}},
                             {"png", {"dos"}},
                             {"graphics", {"dos"}},
                             {"monitor", {"graphics", "dos", "tty", "png"}},
                             {"terminal", {"dos", "tty"}}},
                            {}};

// Headers made by the build, included by name alone.
const char* const generated_headers[] = {"suite_version.h"};

// The quoted path of a line #include "...", or an empty text when the line
// is no such include.
std::string included_path(const std::string& line)
{
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return "";
    i = line.find_first_not_of(" \t", i + 1);
    const std::string keyword = "include";
    if (i == std::string::npos || line.compare(i, keyword.size(), keyword) != 0) return "";
    i = line.find_first_not_of(" \t", i + keyword.size());
    if (i == std::string::npos || line[i] != '"') return "";
    const std::size_t end = line.find('"', i + 1);
    if (end == std::string::npos) return "";
    return line.substr(i + 1, end - i - 1);
}

const Layer* layer_named(const Tree& tree, const std::string& name)
{
    for (const Layer& l : tree.layers)
        if (name == l.name) return &l;
    return nullptr;
}

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Whether a file of layer from (nullptr: at the tree's top) may include path.
bool allowed(const Tree& tree, const Layer* from, bool top_level, const std::string& path)
{
    if (std::find(std::begin(generated_headers), std::end(generated_headers), path) != std::end(generated_headers))
        return true;
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos || path.find("..") != std::string::npos || path.find("./") != std::string::npos)
        return false;  // relative to the including file, or to nothing
    const std::string root = path.substr(0, slash);
    if (root != tree.name) return contains(tree.other_trees, root);
    const std::size_t next = path.find('/', slash + 1);
    if (next == std::string::npos) return false;
    const std::string to = path.substr(slash + 1, next - slash - 1);
    if (!layer_named(tree, to)) return false;
    if (top_level) return true;
    return from && (to == from->name || contains(from->below, to));
}

// Every include of the tree under dir that points to a higher layer, to an
// unknown one or from one, or to a path not from the top, as "file:line: text".
std::vector<std::string> wrong_includes(const fs::path& dir, const Tree& tree)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), dir);
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h" && ext != ".inc") continue;
        const bool top_level = std::next(relative.begin()) == relative.end();
        const Layer* from = top_level ? nullptr : layer_named(tree, relative.begin()->string());
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string path = included_path(line);
            if (path.empty()) continue;
            if ((!top_level && !from) || !allowed(tree, from, top_level, path))
                found.push_back(relative.string() + ":" + std::to_string(number) + ": " + line);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

fs::path source_dir()
{
    const char* dir = std::getenv("SOURCE_DIR");
    return fs::path(dir ? dir : ".");
}

TEST(Layers, NoIncludePointsUpward)
{
    for (const Tree* tree : {&chart_tree, &platform_tree}) {
        const fs::path dir = source_dir() / tree->name;
        ASSERT_TRUE(fs::is_directory(dir / tree->layers.back().name)) << dir;
        const std::vector<std::string> found = wrong_includes(dir, *tree);
        EXPECT_TRUE(found.empty()) << tree->name << ": includes against the layers:\n" << joined(found);
    }
}

// The check itself, on small trees: what it must find and what it must let be.
TEST(Layers, FindsUpwardUnknownAndRelativeIncludes)
{
    const fs::path root = fs::temp_directory_path() / ("layers_test_" + std::to_string(getpid()));
    struct File {
        const char* file;
        const char* text;
    };
    struct Case {
        const Tree* tree;
        std::vector<File> files;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {&chart_tree,
         {{"document/reader.cpp", "#include \"chart/document/reader.h\"\n#include \"chart/screen/fatal.h\"\n"
                                  "  #  include \"chart/render/redraw.h\"\n#include <cstdio>\n"},
          {"render/key.h", "#include \"platform/graphics/graphics.h\"\n#include \"chart/shell/menus.h\"\n"},
          {"render/near.h", "#include \"../shell/menus.h\"\n#include \"key.h\"\n#include \"suite_version.h\"\n"},
          {"export/save.cpp", "#include \"chart/render/redraw.h\"\n#include \"calc/expr/eval.h\"\n"},
          {"shell/main.cpp", "#include \"chart/export/save.h\"\n#include \"chart/extra/x.h\"\n"},
          {"extra/x.cpp", "#include \"chart/screen/keys.h\"\n"},
          {"top_test.cpp", "#include \"chart/shell/menus.h\"\n#include \"chart/./shell/menus.h\"\n"}},
         {"document/reader.cpp:3:   #  include \"chart/render/redraw.h\"",
          "export/save.cpp:2: #include \"calc/expr/eval.h\"",
          "extra/x.cpp:1: #include \"chart/screen/keys.h\"",
          "render/key.h:2: #include \"chart/shell/menus.h\"",
          "render/near.h:1: #include \"../shell/menus.h\"",
          "render/near.h:2: #include \"key.h\"",
          "shell/main.cpp:2: #include \"chart/extra/x.h\"",
          "top_test.cpp:2: #include \"chart/./shell/menus.h\""}},
        {&platform_tree,
         {{"graphics/lines.cpp", "#include \"platform/graphics/raster.h\"\n#include \"platform/dos/cp437.h\"\n"
                                 "#include \"platform/monitor/monitors.h\"\n"},
          {"monitor/sdl.cpp", "#include \"platform/graphics/raster.h\"\n#include \"platform/tty/raw_mode.h\"\n"
                              "#include \"platform/terminal/bios.h\"\n"},
          {"tty/raw_mode.cpp", "#include \"chart/screen/keys.h\"\n#include \"../dos/cp437.h\"\n"}},
         {"graphics/lines.cpp:3: #include \"platform/monitor/monitors.h\"",
          "monitor/sdl.cpp:3: #include \"platform/terminal/bios.h\"",
          "tty/raw_mode.cpp:1: #include \"chart/screen/keys.h\"",
          "tty/raw_mode.cpp:2: #include \"../dos/cp437.h\""}},
    };
    for (const Case& c : cases) {
        fs::remove_all(root);
        for (const File& f : c.files) {
            fs::create_directories((root / f.file).parent_path());
            std::ofstream(root / f.file) << f.text;
        }
        EXPECT_EQ(wrong_includes(root, *c.tree), c.expected) << c.tree->name;
    }
    fs::remove_all(root);
}

}  // namespace
