// The data file writer: the exact text of a saved document, saving through a
// temporary file, and documents that read back as they were written.
#include "chart/document/writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "chart/document/document.h"
#include "chart/document/document_testing.h"
#include "chart/document/line_reader.h"
#include "chart/document/title_text.h"
#include "chart/document/reader.h"
#include "chart/document/reading_testing.h"
#include "platform/files/replace_file.h"
#include "platform/files/scratch_folder_testing.h"

namespace fs = std::filesystem;

namespace {

// A cell with this value is written as nothing between its commas: the row {1, M, 3} becomes
// "1.000000,,3.000000".
constexpr float M = MISSING_VALUE;

using D = ChartDocument;
// The on/off fields as member pointers, so that the tests can set and compare them in one loop. A
// new switch has to be added here too, or the random documents neither vary it nor check that it
// comes back. keypos and shade stay out because they hold numbers, not ON or OFF.
int16_t D::* const switches[] = {&D::threed, &D::xaxis, &D::yaxis, &D::xticks, &D::yticks, &D::xscale,
                                 &D::yscale, &D::xtitles, &D::mainxtitle, &D::ytitle, &D::maintitle,
                                 &D::floattitles, &D::key, &D::yonx, &D::xony, &D::mean};

// Appends a column without checking for room, so the caller stays within MAX_COLUMNS. All columns
// have to be added before the first row, since add_row sizes each row by the column count at that
// moment.
void add_column(const char* title)
{
    doc.table.column_titles[doc.table.ncols++] = title ? heap_text(title) : nullptr;
}

// Appends a row as wide as the table is now: cells beyond the given ones are missing, and surplus
// ones are ignored. A null title and an empty one are different here, as the file shows the second
// by a colon at the end of the row.
void add_row(std::vector<float> cells, const char* title = nullptr)
{
    float* row = static_cast<float*>(std::malloc(sizeof(float) * doc.table.ncols));
    for (int c = 0; c < doc.table.ncols; ++c)
        row[c] = c < static_cast<int>(cells.size()) ? cells[c] : M;
    // There are title slots for the first MAX_ROW_TITLES rows only, so a title given for a later
    // row is dropped. The slot is set before nrows grows because both arrays use the same index.
    if (doc.table.nrows < MAX_ROW_TITLES)
        doc.table.row_titles[doc.table.nrows] = title ? heap_text(title) : nullptr;
    doc.table.rows[doc.table.nrows++] = row;
}

// Takes column indexes from 0, while the file counts columns from 1: add_pair(0, 1, -1) is saved
// as "XY1,2,-1.000000".
void add_pair(int16_t x, int16_t y, float z)
{
    doc.xy_pairs = static_cast<XyPair*>(std::realloc(doc.xy_pairs, sizeof(XyPair) * (doc.npairs + 1)));
    doc.xy_pairs[doc.npairs++] = XyPair{x, y, z};
}

void add_float_title(float x, float y, int16_t rotation, const char* text)
{
    doc.float_titles = static_cast<FloatTitle*>(
        std::realloc(doc.float_titles, sizeof(FloatTitle) * (doc.nfloat_titles + 1)));
    FloatTitle& t = doc.float_titles[doc.nfloat_titles++];
    // Fresh memory from realloc holds leftovers, so the whole entry is set first, its text to
    // zeros. strncpy then copies at most one character less than the array holds, which leaves a
    // zero at the end even when a long text is cut.
    t = FloatTitle{x, y, rotation, {}};
    std::strncpy(t.text, text, sizeof t.text - 1);
}

// A document as the reader leaves it, before any content.
void start_document()
{
    // The tests share the global doc, so what an earlier one left in it has to go before this one
    // adds content.
    reset_document();
    doc.layout = LAYOUT_GRC;
    doc.chart_kind = KIND_BAR;
}

// Checks with EXPECT because a function that returns a value cannot use ASSERT. After a failure
// the incomplete text is still returned, and the caller's comparison then shows how far it got.
std::string formatted()
{
    std::string text;
    EXPECT_TRUE(format_data_file(text));
    return text;
}

// The part of text from the first occurrence of from up to, but not including, the next occurrence
// of to. It is empty when either is absent, so a comparison with the expected lines fails instead
// of substr throwing.
std::string lines_between(const std::string& text, const std::string& from, const std::string& to)
{
    size_t a = text.find(from);
    size_t b = text.find(to, a);
    return a == std::string::npos || b == std::string::npos ? "" : text.substr(a, b - a);
}

// Pins the order of the lines and the form of each value. The first TITLEG line is the document's
// own titleg, written even when empty, and one more follows for each column. The three rows cover
// the three kinds of row title: one with text, none at all (no colon) and an empty one (a colon
// with nothing after it).
TEST(Writer, WholeFile)
{
    start_document();
    doc.chart_kind = KIND_SCATTER;
    std::strcpy(doc.title[0], "Sales");
    std::strcpy(doc.title[1], "1990 to 1992");
    std::strcpy(doc.titlec, "Year");
    std::strcpy(doc.titlev, "Pounds");
    add_column("North");
    add_column(nullptr);
    add_column("South");
    add_row({1, M, 3}, "1990");
    add_row({M, M, M});
    add_row({-2.5f, 0.1f, 1e6f}, "");
    doc.minx = 0; doc.maxx = 12; doc.xinc = 1; doc.miny = -5; doc.maxy = 1e6f; doc.yinc = 0.25f;
    add_float_title(100, 200.5f, 90, "Peak \\ here");
    doc.xscale = 1;
    doc.mean = 1;
    doc.key = 0;
    doc.keypos = 9;
    doc.shade = 7;
    // Neither 0 nor 1, yet written as ON: the file keeps whether a switch is set, not its number.
    doc.threed = 5;
    EXPECT_EQ(formatted(),
              "PARMS:S\n"
              "TITLE:Sales\n"
              "TITLE:1990 to 1992\n"
              "TITLEC:Year\n"
              "TITLEV:Pounds\n"
              "TITLEG:\n"
              "TITLEG:North\n"
              "TITLEG:\n"
              "TITLEG:South\n"
              "1.000000,,3.000000:1990\n"
              ",,\n"
              "-2.500000,0.100000,1000000.000000:\n"
              "MINX:0.000000\nMAXX:12.000000\nXINC:1.000000\n"
              "MINY:-5.000000\nMAXY:1000000.000000\nYINC:0.250000\n"
              "DATATYPE:GRC\n"
              "TITLEF:100.000000,200.500000,90,Peak \\ here\n"
              "XAXIS:ON\nYAXIS:ON\nXTICKS:ON\nYTICKS:ON\nXSCALE:ON\nYSCALE:OFF\n"
              "MEAN:ON\nXONY:OFF\nYONX:OFF\n"
              "KEY:OFF\nKEYPOS:9\nSHADE:7\n"
              "MAINTITLE:ON\nMAINXTITLE:ON\nXTITLES:ON\nYTITLE:ON\nFLOATTITLES:ON\n"
              "THREED:ON\n");
}

TEST(Writer, EdgeCases)
{
    start_document();
    std::string text = formatted();
    EXPECT_NE(text.find("PARMS:V\nTITLEG:\nMINX:"), std::string::npos) << "no titles, empty TITLEG still written";

    // Depends on the layout constants following one another without gaps from LAYOUT_GRC to
    // LAYOUT_GC, and on layout_names being in the same order.
    for (int layout = LAYOUT_GRC; layout <= LAYOUT_GC; ++layout) {
        doc.layout = static_cast<int16_t>(layout);
        EXPECT_NE(formatted().find(std::string("\nDATATYPE:") + layout_names[layout] + "\n"), std::string::npos);
    }

    // Rows from the 101st on are written without their titles.
    start_document();
    add_column("v");
    // Rows 0 to 101 are all given a title, but add_row keeps only those up to r99. The lines for
    // 100 and 101 therefore end after the number, without a colon.
    for (int r = 0; r < 102; ++r)
        add_row({static_cast<float>(r)}, std::string("r").append(std::to_string(r)).c_str());
    text = formatted();
    EXPECT_NE(text.find("\n99.000000:r99\n100.000000\n101.000000\nMINX:"), std::string::npos);

    // A single missing cell without a title cannot be an empty line.
    start_document();
    // With one column, a missing cell and no title there is nothing to write, so the row is saved
    // as ":" to keep its place. It then reads back with an empty title instead of none, which
    // expect_read_back_as allows for.
    add_column("v");
    add_row({M});
    add_row({M}, "t");
    EXPECT_EQ(lines_between(formatted(), "TITLEG:v\n", "MINX"), "TITLEG:v\n:\n:t\n");

    // XY: one DATATYPE line per pair.
    start_document();
    // The DATATYPE line of an XY document carries the data of a pair, with both columns counted
    // from 1: the pair (2, 0, 3) gives "XY3,1,3.000000".
    doc.layout = LAYOUT_XY;
    add_column("a");
    add_column("b");
    add_column("c");
    add_pair(0, 1, -1);
    add_pair(2, 0, 3);
    EXPECT_EQ(lines_between(formatted(), "DATATYPE", "XAXIS"),
              "DATATYPE:XY1,2,-1.000000\nDATATYPE:XY3,1,3.000000\n");
    // Another layout keeps the pairs: its own DATATYPE line comes after them.
    doc.layout = LAYOUT_GC;
    EXPECT_EQ(lines_between(formatted(), "DATATYPE", "XAXIS"),
              "DATATYPE:XY1,2,-1.000000\nDATATYPE:XY3,1,3.000000\nDATATYPE:GC\n");
}

TEST(ReplaceFile, ReplacesKeepingModeAndLinks)
{
    TempDir dir;
    const fs::path target = dir.path / "data.me";
    ASSERT_EQ(replace_file(target.c_str(), "new\n", 4), 1);
    EXPECT_EQ(contents(target), "new\n");
    // The mask can only be read by setting another one, so it is set to 0 and put back at once. A
    // new file should have the mode any newly created file gets: with a mask of 022, for example,
    // 0644.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0666 & ~mask));

    // The bytes arrive in a different file that is renamed over this one, so the old mode survives
    // only if it is carried over to the new file.
    chmod(target.c_str(), 0640);
    ASSERT_EQ(replace_file(target.c_str(), "newer\n", 6), 1);
    EXPECT_EQ(contents(target), "newer\n");
    EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0640));

    // A rename onto the link's own name would put a plain file in its place and leave data.me with
    // the old text. The save has to go through to the file the link points at. The two entries
    // counted at the end are that file and the link, so no temporary file remains.
    const fs::path link = dir.path / "link.me";
    fs::create_symlink(target.filename(), link);
    ASSERT_EQ(replace_file(link.c_str(), "linked\n", 7), 1);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contents(target), "linked\n");
    EXPECT_EQ(dir.entries(), 2u);
}

TEST(ReplaceFile, FailureLeavesTheOldFile)
{
    TempDir dir;
    EXPECT_EQ(replace_file((dir.path / "no/such/dir/x.me").c_str(), "x", 1), 0);
    // A directory already has the target's name. The save has to fail and leave it there, and the
    // single entry counted below shows that the temporary file is gone as well.
    fs::create_directory(dir.path / "sub");
    EXPECT_EQ(replace_file((dir.path / "sub").c_str(), "x", 1), 0);
    EXPECT_TRUE(fs::is_directory(dir.path / "sub"));
    EXPECT_EQ(dir.entries(), 1u);
}

// A save that fails half way (the file size limit here) leaves the old file
// whole and no temporary file behind.
TEST(ReplaceFileDeathTest, WriteFailingHalfWay)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    const fs::path target = dir.path / "GRAPH.ME";
    const std::string old_text = "TITLEG:\nTITLEG:kept\n1\n";
    std::ofstream(target) << old_text;
    // Runs in the child process that EXPECT_EXIT starts, so the ignored signal and the size limit
    // do not carry over to the tests that follow.
    auto save_with_small_limit = [&] {
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error, which is the case replace_file has to handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        // 1000 bytes against a limit of 64, so the file cannot be completed. Exit code 0 means
        // that replace_file reported the failure, and 3 that it claimed success.
        std::string big(1000, 'x');
        std::exit(replace_file(target.c_str(), big.data(), big.size()) == 0 ? 0 : 3);
    };
    EXPECT_EXIT(save_with_small_limit(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(contents(target), old_text);
    EXPECT_EQ(dir.entries(), 1u);
}

// Reads text back into doc, with the given ranges put in place as the reader
// does after building the series.
void read_back(const std::string& text)
{
    GivenValues given;
    // parse_text returns an empty string on success and otherwise a message, which the failure
    // then shows. ASSERT leaves only this function: the calling test goes on with whatever is in
    // doc.
    ASSERT_EQ(parse_text(text, &given), "");
    // A range the text does not give is still missing in given, and doc then keeps the value it
    // has.
    if (!is_missing(given.minx)) doc.minx = given.minx;
    if (!is_missing(given.maxx)) doc.maxx = given.maxx;
    if (!is_missing(given.miny)) doc.miny = given.miny;
    if (!is_missing(given.maxy)) doc.maxy = given.maxy;
    if (!is_missing(given.xinc)) doc.xinc = given.xinc;
    if (!is_missing(given.yinc)) doc.yinc = given.yinc;
}

// Text goes out as the file held it: UTF-8, or code page 437 bytes as they
// were read, unless those bytes would read back as UTF-8.
TEST(Writer, TextKeepsItsEncoding)
{
    // Titles in memory are code page 437 whatever the file's encoding, so title holds the bytes of
    // the document and line those of the file. In the third case the bytes C3 A4 are two
    // characters of code page 437 but also one valid UTF-8 character, so the title is saved as
    // UTF-8 although utf8_text is false. The literals are split before a 5 because a hex escape
    // would take that digit in.
    const struct {
        bool utf8_text, byte_order_mark;
        const char* title;               // code page 437
        const char* line;                // as written
    } cases[] = {
        {true, false, "Ums\x84tze \xF1" "5\xF8", "TITLE:Ums\xC3\xA4tze \xC2\xB1" "5\xC2\xB0\n"},
        {false, false, "Ums\x84tze", "TITLE:Ums\x84tze\n"},
        {false, false, "\xC3\xA4", "TITLE:\xE2\x94\x9C\xC3\xB1\n"},   // would read back as \x84
        {true, true, "plain", "\xEF\xBB\xBFPARMS:V\nTITLE:plain\n"},
        {false, true, "\x84", "\xEF\xBB\xBFPARMS:V\nTITLE:\x84\n"},
    };
    for (const auto& c : cases) {
        start_document();
        doc.utf8_text = c.utf8_text;
        doc.byte_order_mark = c.byte_order_mark;
        std::strcpy(doc.title[0], c.title);
        std::string text = formatted();
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
        read_back(text);
        EXPECT_STREQ(doc.title[0], c.title);
        // utf8_text is not compared, since the third case starts with it false and still gives a
        // UTF-8 file. What has to hold is the title, the mark and, below, the same text on the
        // next save.
        EXPECT_EQ(doc.byte_order_mark, c.byte_order_mark);
        EXPECT_EQ(formatted(), text);
    }
}

// A UTF-8 file's characters that code page 437 lacks are drawn as the small
// square but saved as they were, in every kind of title, each title its own
// even when two are drawn alike; a title edited elsewhere keeps them, one
// whose squares were added or taken away is saved as drawn.
TEST(Writer, CharactersCodePage437LacksAreKept)
{
    const std::string lines[] = {
        "TITLE:Preis \xE2\x82\xAC",                       // euro sign
        "TITLE:Preis \xE2\x82\xB9",                       // rupee sign: drawn alike
        "TITLEC:\xF0\x9F\x93\x88 up",
        "TITLEV:v\xE2\x80\xA6",
        "TITLEG:\xE2\x80\x9Cg\xE2\x80\x9D",
        "TITLEG:\xC3\xA4 \xE2\x82\xAC",
        "1.000000:r\xE2\x82\xAC",
        "TITLEF:1.000000,2.000000,90,f\xE2\x82\xAC",
    };
    std::string file;
    for (const std::string& line : lines) file += line + "\n";
    read_back(file);
    EXPECT_TRUE(doc.utf8_text);
    // Both titles are the same bytes in memory, with FE as the square, so the euro and the rupee
    // sign can only be told apart by the title they belong to.
    EXPECT_STREQ(doc.title[0], "Preis \xFE");
    EXPECT_STREQ(doc.title[1], "Preis \xFE");
    const std::string text = formatted();
    for (const std::string& line : lines) EXPECT_NE(text.find(line + "\n"), std::string::npos) << line;
    read_back(text);
    EXPECT_EQ(formatted(), text);

    // The first title still has one square, as when it was read, so the euro sign returns to it
    // although the letters around it changed. The TITLEC text goes from one square to two, and it
    // is no longer known which one stood for the original character: both are saved as the square
    // itself, E2 96 A0.
    std::strcpy(doc.title[0], "Preise \xFE!");
    std::strcpy(doc.titlec, "\xFE down \xFE");
    const std::string edited = formatted();
    EXPECT_NE(edited.find("TITLE:Preise \xE2\x82\xAC!\n"), std::string::npos) << edited;
    EXPECT_NE(edited.find("TITLE:Preis \xE2\x82\xB9\n"), std::string::npos) << edited;
    EXPECT_NE(edited.find("TITLEC:\xE2\x96\xA0 down \xE2\x96\xA0\n"), std::string::npos) << edited;
}

// The widest row a document can hold, 100 of the longest values and an
// 80-character title, is saved and read back.
TEST(Writer, WidestRowReadsBack)
{
    TempDir dir;
    const fs::path target = dir.path / "GRAPH.ME";
    start_document();
    for (int c = 0; c < MAX_COLUMNS; ++c)
        add_column("c");
    // -FLT_MAX takes 47 characters: a sign, 39 digits, the point and six decimals. A hundred of
    // them with 99 commas, a colon and 80 title characters make 4880, which has to be exactly the
    // DATA_LINE_CHARS the reader takes. If values or titles may grow longer, that limit has to
    // grow with them.
    add_row(std::vector<float>(MAX_COLUMNS, -FLT_MAX), std::string(TITLE_CHARS, 't').c_str());
    std::string text = formatted();
    // The first "-" in the text is the sign of the first cell, as no line before it has one.
    // Ending at "\nMINX" keeps the line break out of the length.
    std::string row = lines_between(text, "-", "\nMINX");
    EXPECT_EQ(row.size(), static_cast<size_t>(DATA_LINE_CHARS));
    ASSERT_EQ(write_data_file(target.c_str()), 1);
    read_back(contents(target));
    ASSERT_EQ(doc.table.nrows, 1);
    EXPECT_EQ(doc.table.rows[0][99], -FLT_MAX);
    EXPECT_EQ(formatted(), text);
}

// Values that six decimals would lose or change are written so that they
// read back as the same float, and stay so over any number of saves.
TEST(Writer, ValuesKeepTheirFloat)
{
    // Floats near 123456789 are 8 apart, so it is held as 123456792, and six decimals show that
    // exactly. 4e-7 and -1.25e-20 would become zero with six decimals and are written with an
    // exponent. 0.100000 is enough for 0.1, because it reads back as the same float.
    const std::string file = "TITLEG:\nTITLEG:v\n123456789\n4e-7\n-1.25e-20\n0.1\n";
    read_back(file);
    const float read[] = {123456789.0f, 4e-7f, -1.25e-20f, 0.1f};
    std::string first = formatted();
    EXPECT_NE(first.find("\n123456792.000000\n4e-07\n-1.25e-20\n0.100000\n"), std::string::npos) << first;
    read_back(first);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(doc.table.rows[r][0], read[r]);
    EXPECT_EQ(formatted(), first);
}

TEST(Writer, ReadsBackAsTheSameDocument)
{
    start_document();
    doc.chart_kind = KIND_LINE;
    doc.layout = LAYOUT_XY;
    // The spaces at the start belong to the title and have to survive reading.
    std::strcpy(doc.title[0], "  Indented");
    // One character more than the other titles take: titlev holds TITLE_CHARS + 1.
    std::strcpy(doc.titlev, std::string(81, 'v').c_str());
    std::strcpy(doc.titleg, "Things");
    add_column("x");
    add_column("y");
    add_column("\xC9\xCD");
    add_row({1, 2, 3}, "first, with: colon");
    add_row({M, -4.5f, M});
    add_pair(0, 1, -1);
    add_pair(1, 2, 3);
    add_float_title(-10, 20, 270, "label");
    doc.minx = -1; doc.maxx = 5; doc.xinc = 0.5f; doc.miny = -10; doc.maxy = 10; doc.yinc = 2;
    doc.xaxis = 0; doc.yscale = 1; doc.yonx = 1; doc.floattitles = 0; doc.keypos = 4; doc.shade = 3;

    // Copies the pointers, not what they point to, so for the moment both documents share the
    // rows, titles and pairs. Clearing doc without reset_document leaves them to before alone;
    // otherwise reading the text back into doc could release what the comparisons below still
    // need.
    ChartDocument before = doc;
    std::string text = formatted();
    doc = ChartDocument{};               // the heap parts stay with before
    read_back(text);

    EXPECT_EQ(doc.chart_kind, before.chart_kind);
    EXPECT_EQ(doc.layout, before.layout);
    EXPECT_STREQ(doc.title[0], before.title[0]);
    EXPECT_STREQ(doc.title[1], "");
    EXPECT_STREQ(doc.titlev, before.titlev);
    EXPECT_STREQ(doc.titleg, before.titleg);
    ASSERT_EQ(doc.table.ncols, 3);
    EXPECT_STREQ(doc.table.column_titles[2], "\xC9\xCD");
    ASSERT_EQ(doc.table.nrows, 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(doc.table.rows[r][c], before.table.rows[r][c]);
    // The cells contain no colon, so the first one on the line starts the title, and the comma and
    // the second colon are part of its text.
    EXPECT_STREQ(doc.table.row_titles[0], "first, with: colon");
    EXPECT_EQ(doc.table.row_titles[1], nullptr);
    ASSERT_EQ(doc.npairs, 2);
    EXPECT_EQ(doc.xy_pairs[1].xcol, 1);
    EXPECT_EQ(doc.xy_pairs[1].ycol, 2);
    EXPECT_EQ(doc.xy_pairs[1].z, 3.0f);
    ASSERT_EQ(doc.nfloat_titles, 1);
    EXPECT_EQ(doc.float_titles[0].x, -10.0f);
    EXPECT_EQ(doc.float_titles[0].rotation, 270);
    EXPECT_STREQ(doc.float_titles[0].text, "label");
    for (auto field : switches)
        EXPECT_EQ(doc.*field, before.*field);
    EXPECT_EQ(doc.keypos, 4);
    EXPECT_EQ(doc.shade, 3);
    EXPECT_EQ(doc.minx, -1.0f);
    EXPECT_EQ(doc.xinc, 0.5f);
    EXPECT_EQ(doc.maxy, 10.0f);

    // reset_document works only on doc, and there are two documents to release: first the one read
    // back, then the original, put back into doc for that purpose.
    reset_document();
    doc = before;
    reset_document();
}

// Random documents of every kind the program can hold: written, read back
// and written again give the same document and the same file.
class RandomDocument {
public:
    // The same seed makes the same draws, so a failing document can be made again from its number.
    // Adding, removing or reordering draws in make changes the document behind every seed.
    explicit RandomDocument(unsigned seed) : random_(seed) {}

    void make()
    {
        start_document();
        doc.chart_kind = static_cast<int16_t>(pick(3));
        doc.layout = static_cast<int16_t>(pick(5));
        if (pick(3) != 0) {
            text_into(doc.title[0], TITLE_CHARS, false);
            if (doc.title[0][0] != '\0' && pick(2) != 0)   // the editor fills the first line first
                text_into(doc.title[1], TITLE_CHARS, false);
        }
        if (pick(2)) text_into(doc.titlec, TITLE_CHARS, false);
        if (pick(2)) text_into(doc.titlev, TITLE_CHARS + 1, false);
        if (pick(2)) text_into(doc.titleg, TITLE_CHARS, false);
        // A quarter of the documents have the full width, the rest 1 to MAX_COLUMNS columns. There
        // has to be at least one, since the pairs below pick a column and pick(0) would divide by
        // zero.
        int ncols = pick(4) == 0 ? MAX_COLUMNS : 1 + pick(MAX_COLUMNS);
        for (int c = 0; c < ncols; ++c) {
            // Empty rather than null when no text is drawn: both are saved as "TITLEG:", so a null
            // title could not be told from an empty one after reading.
            char t[TITLE_CHARS + 1] = "";
            if (pick(4) != 0)
                text_into(t, TITLE_CHARS, false);
            add_column(t);
        }
        // Usually 0 to 119 rows, which puts some documents beyond the rows that have titles. About
        // one in 25 comes within 100 rows of MAX_ROWS, or reaches it.
        int nrows = pick(25) == 0 ? MAX_ROWS - pick(101) : pick(120);
        for (int r = 0; r < nrows; ++r) {
            std::vector<float> cells;
            for (int c = 0; c < ncols; ++c)
                cells.push_back(pick(5) == 0 ? M : number());
            char t[TITLE_CHARS + 1] = "";
            text_into(t, TITLE_CHARS, false);
            add_row(cells, pick(3) == 0 ? nullptr : t);
        }
        // An XY document gets one to three pairs and any other none to two, because the pairs are
        // saved whatever the layout is.
        for (int i = doc.layout == LAYOUT_XY ? 1 + pick(3) : pick(3); i > 0; --i)
            add_pair(static_cast<int16_t>(pick(ncols)), static_cast<int16_t>(pick(ncols)),
                     pick(2) ? -1.0f : pick(2) ? static_cast<float>(1 + pick(ncols)) : -number_tiny());
        for (int i = pick(4); i > 0; --i) {
            char t[TITLE_CHARS + 1];
            do
                text_into(t, TITLE_CHARS, true);
            while (t[0] == '\0');                            // an emptied one is removed
            add_float_title(number(), number(), any_int16(), t);
        }
        doc.minx = number(); doc.maxx = number(); doc.xinc = number();
        doc.miny = number(); doc.maxy = number(); doc.yinc = number();
        for (auto field : switches)
            doc.*field = static_cast<int16_t>(pick(2));
        doc.keypos = any_int16();
        doc.shade = any_int16();
        doc.utf8_text = pick(3) != 0;
        doc.byte_order_mark = pick(4) == 0;
    }

private:
    // Gives 0 to n - 1; n has to be above 0.
    int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    int16_t any_int16() { return static_cast<int16_t>(pick(65536) - 32768); }

    float number_tiny()
    {
        // At most 148 halvings of a number from 0.5 up: the smallest result is 0.5 / 2^148 =
        // 2^-149, the smallest float above zero. The values thus reach down through the denormal
        // ones without becoming zero.
        return std::ldexp(std::uniform_real_distribution<float>(0.5f, 1.0f)(random_), -pick(149));
    }

    // Tiny, huge and negative values, small integers, six-decimal values
    // and floats of any bit pattern.
    float number()
    {
        float sign = pick(2) ? -1.0f : 1.0f;
        switch (pick(6)) {
        case 0: return static_cast<float>(pick(2001) - 1000);
        case 1: return static_cast<float>(pick(2000001) - 1000000) / 1000.0f;
        case 2: return sign * number_tiny();
        // The exponent is at most 128 and the factor stays below 1, so the largest results lie
        // between 2^127 and FLT_MAX and do not overflow to infinity.
        case 3: return sign * std::ldexp(std::uniform_real_distribution<float>(0.5f, 1.0f)(random_), pick(129));
        case 4: {
            float v;
            // Infinities and NaNs are drawn again, and so is the missing value: number also fills
            // the ranges, and read_back takes a missing range as one not given.
            do {
                uint32_t bits = random_();
                std::memcpy(&v, &bits, sizeof v);
            } while (!std::isfinite(v) || is_missing(v));
            return v;
        }
        default: return std::uniform_real_distribution<float>(-10.0f, 10.0f)(random_);
        }
    }

    // Any byte the title editor takes, some texts at full length.
    void text_into(char* dest, int capacity, bool floating)
    {
        // dest needs capacity + 1 bytes, for the zero at the end. A quarter of the texts have full
        // length, where an error of one in a limit would show.
        int n = pick(4) == 0 ? capacity : pick(capacity + 1);
        for (int i = 0; i < n; ++i) {
            int c;
            // One draw in three takes any byte from 1 to 255, the others printable ASCII, 20 to 7E
            // hex. Zero is left out because it would end the text early. Bytes that would not come
            // back from a file are drawn again; for floating titles that depends on the position
            // too.
            do
                c = pick(3) == 0 ? 1 + pick(255) : 0x20 + pick(0x5f);
            while (floating ? !float_title_byte_saves(static_cast<unsigned char>(c), i)
                            : !title_byte_saves(static_cast<unsigned char>(c)));
            dest[i] = static_cast<char>(c);
        }
        dest[n] = '\0';
    }

    std::mt19937 random_;
};

// Compares the bits, so that 0 and -0 count as different, which == would not notice.
bool same_float(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Field by field, exactly: what a saved and read document keeps of the one
// saved is all of it (rows from the 101st on have no titles to keep).
void expect_read_back_as(const ChartDocument& a)
{
    const ChartDocument& b = doc;
    EXPECT_EQ(b.chart_kind, a.chart_kind);
    EXPECT_EQ(b.layout, a.layout);
    EXPECT_STREQ(b.title[0], a.title[0]);
    EXPECT_STREQ(b.title[1], a.title[1]);
    EXPECT_STREQ(b.titlec, a.titlec);
    EXPECT_STREQ(b.titlev, a.titlev);
    EXPECT_STREQ(b.titleg, a.titleg);
    // The counts are checked with ASSERT before the loops index both documents by them; a mismatch
    // ends the comparison here instead of reading past the shorter one.
    ASSERT_EQ(b.table.ncols, a.table.ncols);
    for (int c = 0; c < a.table.ncols; ++c)
        EXPECT_STREQ(b.table.column_titles[c], a.table.column_titles[c]);
    ASSERT_EQ(b.table.nrows, a.table.nrows);
    for (int r = 0; r < a.table.nrows; ++r) {
        for (int c = 0; c < a.table.ncols; ++c) {
            float x = a.table.rows[r][c], y = b.table.rows[r][c];
            ASSERT_TRUE(same_float(x, y)) << "row " << r << " column " << c << ": " << x << " read back as " << y;
        }
        if (r < MAX_ROW_TITLES) {
            const char* t = a.table.row_titles[r];
            // The one row that does not come back exactly: a single missing cell without a title
            // is saved as ":", so an empty title is expected in place of none.
            bool empty_line = t == nullptr && a.table.ncols == 1 && is_missing(a.table.rows[r][0]);
            if (t == nullptr && !empty_line)
                EXPECT_EQ(b.table.row_titles[r], nullptr);
            else
                EXPECT_STREQ(b.table.row_titles[r], t ? t : "");
        }
    }
    ASSERT_EQ(b.npairs, a.npairs);
    for (int i = 0; i < b.npairs; ++i) {
        EXPECT_EQ(b.xy_pairs[i].xcol, a.xy_pairs[i].xcol);
        EXPECT_EQ(b.xy_pairs[i].ycol, a.xy_pairs[i].ycol);
        EXPECT_TRUE(same_float(b.xy_pairs[i].z, a.xy_pairs[i].z));
    }
    ASSERT_EQ(b.nfloat_titles, a.nfloat_titles);
    for (int i = 0; i < a.nfloat_titles; ++i) {
        EXPECT_TRUE(same_float(a.float_titles[i].x, b.float_titles[i].x));
        EXPECT_TRUE(same_float(a.float_titles[i].y, b.float_titles[i].y));
        EXPECT_EQ(b.float_titles[i].rotation, a.float_titles[i].rotation);
        EXPECT_STREQ(b.float_titles[i].text, a.float_titles[i].text);
    }
    float D::* const ranges[] = {&D::minx, &D::maxx, &D::xinc, &D::miny, &D::maxy, &D::yinc};
    for (auto field : ranges)
        EXPECT_TRUE(same_float(b.*field, a.*field)) << a.*field << " read back as " << b.*field;
    for (auto field : switches)
        EXPECT_EQ(b.*field, a.*field);
    EXPECT_EQ(b.keypos, a.keypos);
    EXPECT_EQ(b.shade, a.shade);
    EXPECT_EQ(b.byte_order_mark, a.byte_order_mark);
}

TEST(Writer, WrittenReadAndWrittenAgainIsTheSameDocument)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomDocument random(seed);
        random.make();
        std::string first = formatted();
        // A copy of the pointers only, as in the test above: doc is then cleared without releasing
        // anything, and original keeps the rows and titles for the comparison.
        ChartDocument original = doc;
        doc = ChartDocument{};
        read_back(first);
        expect_read_back_as(original);
        std::string second = formatted();
        EXPECT_EQ(first, second);
        // Releases the document read back, then the original. This comes before the check for
        // failures, so that leaving the loop early releases both as well.
        reset_document();
        doc = original;
        reset_document();
        // Stops at the first seed that fails, which the trace names, instead of repeating the same
        // fault for the seeds after it.
        if (HasFailure())
            break;
    }
}

TEST(Writer, SavedFileReadsBack)
{
    TempDir dir;
    const fs::path target = dir.path / "GRAPH.ME";
    RandomDocument random(99);
    random.make();
    std::string text = formatted();
    ASSERT_EQ(write_data_file(target.c_str()), 1);
    EXPECT_EQ(contents(target), text);
    read_back(contents(target));
    EXPECT_EQ(formatted(), text);
    // The second save finds the file in place and has to replace it with the same bytes. One entry
    // in the folder afterwards means that neither save left its temporary file.
    ASSERT_EQ(write_data_file(target.c_str()), 1);   // over the file just read
    EXPECT_EQ(contents(target), text);
    EXPECT_EQ(dir.entries(), 1u);
}

}  // namespace

namespace {

// A locale with a decimal comma changes neither the file written nor how it
// reads back. Runs where such a locale is installed.
TEST(Writer, DecimalPointInAnyLocale)
{
    // Systems spell the same locale differently. setlocale returns null for one that is not
    // installed and changes nothing, so a skipped test leaves no setting to undo.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    const char* found = nullptr;
    for (const char* name : names)
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            found = name;
            break;
        }
    if (found == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma";
    start_document();
    add_column("v");
    // Formatted by such a locale's rules, 2.5 would be "2,500000", and as the comma separates
    // cells it would read back as two values. minx checks the same for the range lines.
    add_row({2.5f});
    doc.minx = 0.25f;
    std::string text = formatted();
    EXPECT_NE(text.find("\n2.500000\nMINX:0.250000\n"), std::string::npos);
    read_back(text);
    EXPECT_EQ(doc.table.rows[0][0], 2.5f);
    EXPECT_EQ(doc.minx, 0.25f);
    // The locale belongs to the whole process, so without this the tests that run later would have
    // the decimal comma too.
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
