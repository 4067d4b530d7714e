// --help and --version: where they may stand, which wins, what is printed.
#include "platform/cli/info_option.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "suite_version.h"

namespace {

// Runs the scan against an in-memory stream and returns both its result and what it printed. The
// tests feed answer() tables of arguments: some where an option must be found in any position,
// others where near misses must print nothing.
struct Answer {
    bool answered;
    std::string text;
};

Answer answer(std::vector<const char*> args)
{
    // The scan skips argument 0, so a program name has to stand there.
    args.insert(args.begin(), "prog");
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    bool answered = answer_program_info(int(args.size()), args.data(),
                                        ProgramInfo{"prog", "Usage: prog\n"}, out);
    // The buffer and size are only sure to be current after a flush or close, so this comes before
    // they are read.
    std::fclose(out);
    Answer result{answered, std::string(buffer, size)};
    // open_memstream allocates the buffer with malloc and leaves freeing it to the caller.
    std::free(buffer);
    return result;
}

}  // namespace

TEST(InfoOption, HelpOrVersionAnywhereTheFirstWins)
{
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
        EXPECT_EQ(c.help ? std::string("Usage: prog\n") : std::string("prog " SUITE_VERSION "\n") + licence_text,
                  a.text);
    }
}

TEST(InfoOption, OtherArgumentsAreLeftAlone)
{
    // "--help=x" and "--versions" would pass a prefix comparison, "--Help" one that ignores case.
    const std::vector<std::vector<const char*>> cases = {
        {}, {"a"}, {"-help"}, {"--Help"}, {"--help=x"}, {"--versions"}, {"-", "--"}, {"/E", "/R"},
    };
    for (const auto& args : cases) {
        Answer a = answer(args);
        EXPECT_FALSE(a.answered) << args.size();
        EXPECT_EQ("", a.text);
    }
}
