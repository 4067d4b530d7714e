// Tests of reading the chart program's command line.
#include "chart/shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/document/csv_reader.h"
#include "chart/document/document.h"

namespace {

// Feeds word lists to parse_command_line and compares either the stored fields or the complete
// refusal message. The helper parse puts a program name in front, because the parser skips
// argv[0], and starts each time from a fresh CommandLine, so nothing carries over between calls.
// The parsed pointers still work after the helper's vector is gone because they point at string
// literals, not into the vector.
struct Parsed {
    const char* message;
    CommandLine line;
};

Parsed parse(std::vector<const char*> words)
{
    words.insert(words.begin(), "peltrane");
    Parsed p{};
    p.message = parse_command_line(static_cast<int>(words.size()), words.data(), p.line);
    return p;
}

TEST(CommandLine, WordsAreTheDataFileAndTheScript)
{
    // The cases cover what counts as a file name: a lone dash, anything after "--", and words with
    // options between them. In "-o out.png a.me k.txt" the option uses up out.png, leaving exactly
    // two words.
    struct Case {
        std::vector<const char*> words;
        std::string data, script;   // "" script: none
    } cases[] = {
        {{}, "GRAPH.ME", ""},
        {{"a.me"}, "a.me", ""},
        {{"a.me", "k.txt"}, "a.me", "k.txt"},
        {{"a.me", "k.txt", "extra"}, "a.me", ""},   // three words: no script, as ever
        {{"-"}, "-", ""},
        {{"--", "-o"}, "-o", ""},
        {{"--", "--3d", "-x"}, "--3d", "-x"},
        {{"-o", "out.png", "a.me", "k.txt"}, "a.me", "k.txt"},
        {{"a.me", "--3d", "k.txt"}, "a.me", "k.txt"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.words);
        ASSERT_EQ(p.message, nullptr) << c.data;
        EXPECT_EQ(p.line.data_file, c.data);
        // A std::string cannot be compared with a null pointer, so a missing script is turned into
        // "" first.
        EXPECT_EQ(p.line.script ? p.line.script : "", c.script) << c.data;
    }
}

TEST(CommandLine, OptionsSetTheChart)
{
    // The values gc and CSV are in another case than the tables on purpose, since values match in
    // either case. The display name is checked but stored as typed, so "herc" comes back
    // unchanged.
    Parsed p = parse({"-o", "out.png", "--kind=scatter", "--layout=gc", "--3d",
                      "--display=herc", "--input=CSV", "a.me"});
    ASSERT_EQ(p.message, nullptr);
    EXPECT_EQ(p.line.input, FORMAT_CSV);
    EXPECT_STREQ(p.line.output, "out.png");
    EXPECT_EQ(p.line.kind, KIND_SCATTER);
    EXPECT_EQ(p.line.layout, LAYOUT_GC);
    EXPECT_EQ(p.line.threed, 1);
    EXPECT_STREQ(p.line.display, "herc");

    // Here the values are separate words, except for -o-, where the dash glued to the option is
    // its value.
    p = parse({"-o-", "--kind", "line", "--layout", "XY", "--3d", "--no-3d", "--input", "data", "a.me"});
    ASSERT_EQ(p.message, nullptr);
    EXPECT_EQ(p.line.input, FORMAT_DATA_FILE);
    EXPECT_STREQ(p.line.output, "-");
    EXPECT_EQ(p.line.kind, KIND_LINE);
    EXPECT_EQ(p.line.layout, LAYOUT_XY);
    EXPECT_EQ(p.line.threed, 0);   // the last of --3d and --no-3d counts

    p = parse({"a.me"});
    EXPECT_EQ(p.line.output, nullptr);
    EXPECT_EQ(p.line.kind, -1);
    EXPECT_EQ(p.line.layout, -1);
    EXPECT_EQ(p.line.threed, -1);
    EXPECT_EQ(p.line.display, nullptr);
    EXPECT_EQ(p.line.input, -1);
}

TEST(CommandLine, WrongWordsAreRefusedWithTheWholeMessage)
{
    const std::string try_help = "Try 'peltrane --help' for more information.\n";
    // Option names, unlike their values, are case-sensitive, so --3D is unknown. A final -o and an
    // -o followed by an empty word fail at different places and give different messages.
    struct Case {
        std::vector<const char*> words;
        std::string message;
    } cases[] = {
        {{"-x", "a.me"}, "peltrane: unknown option '-x'\n"},
        {{"a.me", "--3D"}, "peltrane: unknown option '--3D'\n"},
        {{"--kindx=bar"}, "peltrane: unknown option '--kindx=bar'\n"},
        {{"a.me", "-o"}, "peltrane: -o needs a value\n"},
        {{"-o", ""}, "peltrane: -o: the file name is empty\n"},
        {{"--kind=pie"}, "peltrane: --kind=pie: the chart kind is bar, scatter or line\n"},
        {{"--layout=RC"}, "peltrane: --layout=RC: the layout is GRC, GCR, GR, GC or XY\n"},
        {{"--input=xls"}, "peltrane: --input=xls: the input is csv, tsv or data\n"},
        {{"--display=VGA99"},
         "peltrane: --display=VGA99: not a display mode (see FG_DISPLAY in peltrane(1))\n"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.words);
        ASSERT_NE(p.message, nullptr) << c.message;
        EXPECT_EQ(p.message, c.message + try_help);
    }
}

}  // namespace
