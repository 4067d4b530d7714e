// The command line: option letters and values, names and their order.
#include "printer/options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks the parser through a helper that puts a program name in front, since parsing starts at
// argument 1. The tests pass string literals, so the name pointers in the returned CommandLine
// stay valid after the argument vector is gone. Tables of cases cover the letters and the long
// options, while whole settings are compared byte by byte.
CommandLine parse(std::vector<const char*> args)
{
    args.insert(args.begin(), "tasselin");
    return parse_command_line(int(args.size()), args.data());
}

bool same(const PrintSettings& a, const PrintSettings& b)
{
    // Comparing bytes works because the struct holds only int16_t members and so has no padding; a
    // member of another size could add bytes with no set value.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// The last check covers the settings not named one by one, which start at 0.
TEST(Options, OneNameGivesTheDefaults)
{
    CommandLine line = parse({"a.msp"});
    EXPECT_STREQ("a.msp", line.msp_name);
    EXPECT_STREQ("PRN", line.output_name);
    EXPECT_EQ(6, line.settings.margin_spaces);
    EXPECT_EQ(8, line.settings.line_spacing);
    EXPECT_EQ(1, line.settings.line_feed);
    EXPECT_TRUE(same(PrintSettings{}, line.settings));
}

// Covers both cases of a letter, both lead characters and the edges of number reading. "/S" and
// "/Sx3" have no digits where the number should start and give 0, not the default 6; "/S 12x"
// skips the blank and stops at the x.
TEST(Options, EachLetterAndValue)
{
    struct Case {
        const char* option;
        int16_t PrintSettings::*setting;
        int16_t value;
    } cases[] = {
        {"/I", &PrintSettings::esc2_after_spacing, 1}, {"/i", &PrintSettings::esc2_after_spacing, 1},
        {"/P", &PrintSettings::rotate_8dot, 1},        {"/Pxyz", &PrintSettings::rotate_8dot, 1},
        {"/h", &PrintSettings::rotate_24dot, 1},       {"/D", &PrintSettings::single_density, 1},
        {"/s10", &PrintSettings::margin_spaces, 10},   {"/S10", &PrintSettings::margin_spaces, 10},
        {"/S", &PrintSettings::margin_spaces, 0},      {"/S 12x", &PrintSettings::margin_spaces, 12},
        {"/S-4", &PrintSettings::margin_spaces, -4},   {"/S+4", &PrintSettings::margin_spaces, 4},
        {"/Sx3", &PrintSettings::margin_spaces, 0},    {"/L24", &PrintSettings::line_spacing, 24},
        {"/L300", &PrintSettings::line_spacing, 300},  {"/F0", &PrintSettings::line_feed, 0},
        {"/F", &PrintSettings::line_feed, 0},          {"/F2", &PrintSettings::line_feed, 2},
        {"-P", &PrintSettings::rotate_8dot, 1},        {"-s3", &PrintSettings::margin_spaces, 3},
        {"/S70000", &PrintSettings::margin_spaces, int16_t(70000 - 65536)},
    };
    for (const Case& c : cases) {
        CommandLine line = parse({"a.msp", c.option});
        EXPECT_EQ(c.value, line.settings.*c.setting) << c.option;
        // The option follows the picture name, so an option mistaken for a name would show up as
        // the output.
        EXPECT_STREQ("PRN", line.output_name) << c.option;
    }
}

// An unknown option leaves the settings and the error alone, so the run goes on; "/Z9" is listed
// whole, with its number.
TEST(Options, UnknownLettersAndLoneSlashesAreIgnoredAndListed)
{
    CommandLine line = parse({"/X", "a.msp", "/", "/?", "/Z9", "-q"});
    EXPECT_STREQ("a.msp", line.msp_name);
    EXPECT_STREQ("PRN", line.output_name);
    EXPECT_TRUE(same(PrintSettings{}, line.settings));
    EXPECT_EQ((std::vector<std::string>{"/X", "/", "/?", "/Z9", "-q"}), line.ignored);
    EXPECT_EQ("", line.error);
}

TEST(Options, OptionsStandAnywhereAndLaterOnesWin)
{
    CommandLine before = parse({"/H", "a.msp", "b.prn"});
    CommandLine after = parse({"a.msp", "b.prn", "/H"});
    CommandLine between = parse({"a.msp", "/H", "b.prn"});
    EXPECT_EQ(1, before.settings.rotate_24dot);
    EXPECT_TRUE(same(before.settings, after.settings));
    EXPECT_TRUE(same(before.settings, between.settings));
    EXPECT_STREQ("b.prn", between.output_name);
    // Both cases of the letter reach the same setting, so 3 replaces 1.
    EXPECT_EQ(3, parse({"/S1", "a.msp", "/s3"}).settings.margin_spaces);
}

// The "/P" between the dashes shows that an option does not use up a name's place.
TEST(Names, ADashIsANameAndAThirdNameIsAnError)
{
    CommandLine dashes = parse({"-", "/P", "-"});
    EXPECT_STREQ("-", dashes.msp_name);
    EXPECT_STREQ("-", dashes.output_name);
    EXPECT_EQ("", dashes.error);
    EXPECT_EQ("more than two file names (c.prn)", parse({"a.msp", "b.prn", "c.prn"}).error);
}

TEST(Names, PreviewAndPrinterFileOptions)
{
    // The preview is nullptr when the option is absent but "" when its value is empty;
    // EXPECT_STREQ tells the two apart and accepts two null pointers as equal.
    struct Case {
        std::vector<const char*> args;
        const char* preview;
        bool from_printer_file;
        std::string error;
    } cases[] = {
        {{"--preview=out/p.png", "a.msp", "/P"}, "out/p.png", false, ""},
        {{"a.prn", "--from-printer-file", "--preview=p.png"}, "p.png", true, ""},
        {{"a.prn", "--from-printer-file"}, nullptr, true, "--from-printer-file needs --preview=FILE.png"},
        {{"--preview=", "a.msp"}, "", false, "--preview needs a file name"},
        {{"--preview=p.png", "a.msp", "b.prn"}, "p.png", false,
         "--preview writes no printer bytes, so no output name (b.prn)"},
    };
    for (const Case& c : cases) {
        CommandLine line = parse(c.args);
        // Names the failing row by its expected error.
        SCOPED_TRACE(c.error);
        EXPECT_STREQ(c.preview, line.preview_name);
        EXPECT_EQ(c.from_printer_file, line.from_printer_file);
        EXPECT_EQ(c.error, line.error);
        // A long option that fell through to the letter options would be listed here.
        EXPECT_TRUE(line.ignored.empty());
    }
}

// A second slash makes a name even after a leading dash, as in "-x/y".
TEST(Names, PathsWithASecondSlashAreNames)
{
    CommandLine line = parse({"/home/u/a.msp", "/S2", "-x/y"});
    EXPECT_STREQ("/home/u/a.msp", line.msp_name);
    EXPECT_STREQ("-x/y", line.output_name);
    EXPECT_STREQ("/tmp/out.prn", parse({"/home/u/a.msp", "/tmp/out.prn"}).output_name);
    EXPECT_EQ(2, line.settings.margin_spaces);
    EXPECT_TRUE(is_option("/P"));
    EXPECT_FALSE(is_option("/dev/stdout"));
    EXPECT_FALSE(is_option("a/b"));
}

// A missing name sets no error text, so callers must test msp_name as well as error.
TEST(Names, OnlyOptionsLeaveNoMspName)
{
    EXPECT_EQ(nullptr, parse({"/P", "/S3"}).msp_name);
    EXPECT_EQ(nullptr, parse({}).msp_name);
}

// Written out again so that a change to the usage text has to be made on purpose in both places.
TEST(Usage, TextIsExact)
{
    EXPECT_EQ(std::string("Usage:\n tasselin mspfile [outfile] [/I /P /Sx /Lx /F0 /H /D]\n"), USAGE_TEXT);
}
