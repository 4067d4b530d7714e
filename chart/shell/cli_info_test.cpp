// --help and --version: where they may stand, which wins, what is printed.
#include "chart/shell/cli_info.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "suite_version.h"

namespace {

struct Answer {
    bool answered;
    std::string text;
};

Answer answer(std::vector<const char*> args)
{
    args.insert(args.begin(), "peltrane");
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    bool answered = answer_info_option(int(args.size()), args.data(), out);
    std::fclose(out);
    Answer result{answered, std::string(buffer, size)};
    std::free(buffer);
    return result;
}

}  // namespace

TEST(CliInfo, HelpOrVersionAnywhereTheFirstWins)
{
    const std::string version = "peltrane " SUITE_VERSION "\n";
    struct Case {
        std::vector<const char*> args;
        bool help;
    };
    const Case cases[] = {
        {{"--help"}, true},
        {{"--version"}, false},
        {{"a", "--help"}, true},
        {{"--version", "--help"}, false},
        {{"a", "--help", "--version"}, true},
        {{"a", "b", "c", "--version"}, false},
    };
    for (const Case& c : cases) {
        Answer a = answer(c.args);
        ASSERT_TRUE(a.answered) << c.args.size();
        if (c.help) {
            EXPECT_EQ(0u, a.text.rfind("Usage: peltrane ", 0)) << a.text;
            EXPECT_NE(std::string::npos, a.text.find("--help"));
            EXPECT_NE(std::string::npos, a.text.find("--version"));
            EXPECT_NE(std::string::npos, a.text.find("peltrane(1)"));
            EXPECT_EQ('\n', a.text.back());
        } else {
            EXPECT_EQ(version, a.text);
        }
    }
}

TEST(CliInfo, OtherArgumentsAreLeftAlone)
{
    const std::vector<std::vector<const char*>> cases = {
        {},
        {"a"},
        {"-help"},
        {"--Help"},
        {"--help=x"},
        {"--versions"},
        {"-", "--"},
        {"/E", "/R"},
    };
    for (const auto& args : cases) {
        Answer a = answer(args);
        EXPECT_FALSE(a.answered) << args.size();
        EXPECT_EQ("", a.text);
    }
}
