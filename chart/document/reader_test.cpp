// The data file reader: small files and the document fields or the
// message each one gives.
#include "chart/document/reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "chart/document/document.h"
#include "chart/document/line_reader.h"
#include "chart/document/reading_testing.h"

namespace {

// One parse to try: run reads text, compares the message the reader gives, then calls check, which
// looks at the shared global doc that the parse left behind. The next parse refills doc, so a
// check must run before it. A null check means that the message alone is compared.
struct Case {
    const char* name;
    std::string text;
    std::string message;                 // "" when the file reads
    std::function<void()> check;
};

const std::string THREE_COLUMNS = "TITLEG:Regions\nTITLEG:A\nTITLEG:B\nTITLEG:C\n";

// Reads doc directly and checks no bounds, so the row must exist. Where the number of rows is
// itself in question, assert nrows first.
float cell(int row, int col) { return doc.table.rows[row][col]; }
// Null for a row whose line had no colon, which is not the same as an empty title. Build a
// std::string from it only where the row is known to have a title.
const char* row_title(int row) { return doc.table.row_titles[row]; }

// Compares as many leading columns as there are values; further columns are not looked at.
// MISSING_VALUE may stand in the list, as it is compared like an ordinary float.
void expect_cells(int row, std::initializer_list<float> values)
{
    int c = 0;
    for (float v : values) {
        EXPECT_EQ(cell(row, c), v) << "row " << row << " column " << c;
        ++c;
    }
}

void run(const Case& c)
{
    // The cases of a table share the same EXPECT lines, so the name is what tells in a failure
    // which case it was.
    SCOPED_TRACE(c.name);
    std::string message = parse_text(c.text);
    EXPECT_EQ(message, c.message);
    // The check runs even when the message was wrong. An ASSERT inside it leaves just that lambda,
    // so the later cases of the table still run. Calling an empty std::function would throw, hence
    // the test.
    if (c.check)
        c.check();
}

TEST(Reader, LinesAndKeywords)
{
    const Case cases[] = {
        {"empty file", "", "", [] {
             EXPECT_EQ(doc.table.nrows, 0);
             EXPECT_EQ(doc.table.ncols, 0);
             // No line set a layout here, so GRC comes from the settling step after the last line.
             // For an empty text the reader does not even open its memory stream.
             EXPECT_EQ(doc.layout, LAYOUT_GRC);
             EXPECT_EQ(doc.chart_kind, KIND_BAR);
         }},
        {"only blank lines", "\n   \n\t \n\r\n  \t\r\n\n", "", [] {
             EXPECT_EQ(doc.table.nrows, 0);
             EXPECT_EQ(doc.layout, LAYOUT_GRC);
             EXPECT_EQ(doc.chart_kind, KIND_BAR);
         }},
        {"keyword in any case", "xaxis:off\nYaXiS:On\nXTICKS:\n  yticks:on\nXSCALE:  oN  \nYSCALE:ONE\nKEY:ONxx\n", "", [] {
             // The switch is on when its first word is exactly ON in any letter case. Blanks
             // around it are skipped, so "  oN  " counts; ONE and ONxx are words of three and four
             // characters and mean off, as does an empty value.
             EXPECT_EQ(doc.xaxis, 0);
             EXPECT_EQ(doc.yaxis, 1);
             EXPECT_EQ(doc.xticks, 0);
             EXPECT_EQ(doc.yticks, 1);
             EXPECT_EQ(doc.xscale, 1);
             EXPECT_EQ(doc.yscale, 0);
             EXPECT_EQ(doc.key, 0);
         }},
        {"every switch", "THREED:ON\nXAXIS:OFF\nYAXIS:OFF\nXTICKS:OFF\nYTICKS:OFF\nXSCALE:ON\nYSCALE:ON\n"
                         "XTITLES:OFF\nMAINXTITLE:OFF\nYTITLE:OFF\nMAINTITLE:OFF\nFLOATTITLES:OFF\nKEY:OFF\n"
                         "YONX:ON\nXONY:ON\nMEAN:ON\n", "", [] {
             EXPECT_EQ(doc.threed, 1);
             // A switch is stored as 0 or 1, so a sum of 0 proves that each of the ten is off, and
             // the sum of 5 below that each of those five is on.
             EXPECT_EQ(doc.xaxis + doc.yaxis + doc.xticks + doc.yticks + doc.xtitles + doc.mainxtitle +
                           doc.ytitle + doc.maintitle + doc.floattitles + doc.key, 0);
             EXPECT_EQ(doc.xscale + doc.yscale + doc.yonx + doc.xony + doc.mean, 5);
         }},
        {"last occurrence wins", "XAXIS:OFF\nXAXIS:ON\nKEYPOS:3\nKEYPOS:4\n", "", [] {
             EXPECT_EQ(doc.xaxis, 1);
             EXPECT_EQ(doc.keypos, 4);
         }},
        {"keypos and shade, no range check", "KEYPOS:9\nSHADE: -5 units\n", "", [] {
             EXPECT_EQ(doc.keypos, 9);
             // The number is read after the blank and " units" is ignored. Neither value is
             // compared with a range of sensible settings.
             EXPECT_EQ(doc.shade, -5);
         }},
        {"unreadable keypos has no effect", "KEYPOS:x\nSHADE:\n", "", [] {
             // set_setting writes the field only when a number was read, so these are the values
             // the document has before any line is handled.
             EXPECT_EQ(doc.keypos, 2);
             EXPECT_EQ(doc.shade, 0);
         }},
        {"integers held to 16 bits", "KEYPOS:99999999999\nSHADE:-70000\n", "", [] {
             // Out of range numbers stop at the nearest limit and do not wrap: -70000 cut to its
             // low 16 bits would be -4464. The first number does not fit 32 bits either.
             EXPECT_EQ(doc.keypos, 32767);
             EXPECT_EQ(doc.shade, -32768);
         }},
        {"PCF and PATH ignored, header kept", "PCF:x\nPATH:c:/dos\nTITLE:T\n", "", [] {
             // The keyword ends at the first colon, so the one in c:/dos belongs to the value.
             // Were these lines taken as data lines, the header would be over and TITLE could not
             // follow.
             EXPECT_STREQ(doc.title[0], "T");
         }},
        {"a backslash in PATH swallows the next line", "PATH:c:\\dos\nTITLE:T\n", "", [] {
             // The line is cut at the backslash and joined to the next one, giving
             // "PATH:c:TITLE:T". That is a single PATH line, which is ignored, so no title is set.
             EXPECT_STREQ(doc.title[0], "");
         }},
        {"blank before the colon: data line without columns", "TITLE :Sales\n",
         NO_COLUMN_TITLES, nullptr},
        {"blank before the colon: a row with one column", "TITLEG:\nTITLEG:Only\nTITLE :Sales\n", "", [] {
             // The word found is "TITLE " with its blank, which matches no keyword, so the line is
             // data: the field "TITLE " holds no number and is missing, and what follows the colon
             // is the row title.
             ASSERT_EQ(doc.table.nrows, 1);
             EXPECT_TRUE(is_missing(cell(0, 0)));
             EXPECT_STREQ(row_title(0), "Sales");
             EXPECT_STREQ(doc.title[0], "");
         }},
        {"keyword ended by a comma is a data line", "TITLEG:\nTITLEG:A\nTITLEG:B\nXAXIS,ON\n", "", [] {
             // The switch keeps its value of 1, since a word ended by a comma is never looked up.
             // The line has two fields, which is why this case needs two columns; with one it
             // would be refused as too long a row.
             EXPECT_EQ(doc.xaxis, 1);
             ASSERT_EQ(doc.table.nrows, 1);
             EXPECT_TRUE(is_missing(cell(0, 0)));
         }},
        {"keyword without colon at the end of the file", "TITLEG:\nTITLEG:A\nXAXIS", "", [] {
             EXPECT_EQ(doc.table.nrows, 1);
         }},
        {"line of only a colon is a data line", "TITLEG:\nTITLEG:A\n:North\n", "", [] {
             // An empty word before the colon is no keyword. The row has one empty field, and its
             // title is the text after the colon.
             ASSERT_EQ(doc.table.nrows, 1);
             EXPECT_STREQ(row_title(0), "North");
         }},
    };
    for (const Case& c : cases)
        run(c);
}

TEST(Reader, Titles)
{
    const std::string long_text(100, 'x');
    // A TITLEF line must match piece by piece. With 3.5 as rotation the integer scan stops after
    // 3, and the point stands where a comma is expected, so the whole line is a syntax error and
    // no title is added.
    const Case cases[] = {
        {"two titles, a third stops", "TITLE:One\nTITLE:Two\nTITLE:Three\n", "3 TITLEs", nullptr},
        {"two titles", "TITLE:One\nTITLE:  Two \n", "", [] {
             EXPECT_STREQ(doc.title[0], "One");
             // The value starts directly after the colon, and blanks on both sides are part of the
             // title.
             EXPECT_STREQ(doc.title[1], "  Two ");
         }},
        {"empty title leaves the line free", "TITLE:\nTITLE:One\nTITLE:\nTITLE:Two\n", "", [] {
             // A title line counts as free while its first character is NUL. The first empty TITLE
             // therefore leaves title[0] for One, and the second leaves title[1] for Two. With
             // both filled, even an empty TITLE is one too many.
             EXPECT_STREQ(doc.title[0], "One");
             EXPECT_STREQ(doc.title[1], "Two");
         }},
        {"empty title when both are filled", "TITLE:One\nTITLE:Two\nTITLE:\n", "3 TITLEs", nullptr},
        {"titles cut to 80, titlev to 81", "TITLE:" + long_text + "\nTITLEC:" + long_text + "\nTITLEV:" + long_text +
                                               "\nTITLEG:" + long_text + "\n", "", [] {
             EXPECT_EQ(std::string(doc.title[0]), std::string(80, 'x'));
             EXPECT_EQ(std::string(doc.titlec), std::string(80, 'x'));
             // Each copy is bounded by the size of its field, and the field of titlev has room for
             // one character more than the others.
             EXPECT_EQ(std::string(doc.titlev), std::string(81, 'x'));
             EXPECT_EQ(std::string(doc.titleg), std::string(80, 'x'));
         }},
        {"second TITLEV", "TITLEV:Sales\nTITLEV:Costs\n", "2 TITLEVs", nullptr},
        {"empty TITLEV then another", "TITLEV:\nTITLEV:Costs\n", "", [] { EXPECT_STREQ(doc.titlev, "Costs"); }},
        {"second TITLEC", "TITLEC:Year\nTITLEC:Month\n", "2 TITLECs", nullptr},
        {"TITLE after data", THREE_COLUMNS + "1\nTITLE:Late\n", "TITLE in the wrong place!", nullptr},
        {"TITLEV after data", THREE_COLUMNS + "1\nTITLEV:Late\n", "TITLEV in the wrong place!", nullptr},
        {"TITLEC after data", THREE_COLUMNS + "1\nTITLEC:Late\n", "TITLEC in the wrong place!", nullptr},
        {"TITLEG after data", THREE_COLUMNS + "1\nTITLEG:Late\n", "TITLEG in the wrong place!", nullptr},
        {"others may follow data", THREE_COLUMNS + "1\nTITLEF:1,2,0,Late\nDATATYPE:GC\nPARMS:L\nKEY:OFF\nMINX:3\n", "", [] {
             // The header ends at the first data line, but just the TITLE, TITLEV, TITLEC and
             // TITLEG handlers ask about it. These keywords act wherever they stand.
             EXPECT_EQ(doc.nfloat_titles, 1);
             EXPECT_EQ(doc.layout, LAYOUT_GC);
             EXPECT_EQ(doc.chart_kind, KIND_LINE);
             EXPECT_EQ(doc.key, 0);
         }},
        {"first TITLEG is the axis title, the rest columns", THREE_COLUMNS, "", [] {
             EXPECT_STREQ(doc.titleg, "Regions");
             ASSERT_EQ(doc.table.ncols, 3);
             EXPECT_STREQ(doc.table.column_titles[0], "A");
             EXPECT_STREQ(doc.table.column_titles[2], "C");
         }},
        {"empty first TITLEG still counts", "TITLEG:\nTITLEG:A\n", "", [] {
             // A flag remembers that the first TITLEG was seen. If the reader went by an empty
             // doc.titleg instead, A would become the axis title and there would be no column.
             EXPECT_STREQ(doc.titleg, "");
             EXPECT_EQ(doc.table.ncols, 1);
         }},
        {"floating title", "TITLEF: 1.5 , -2 , 90 ,   Hello, there: you  \n", "", [] {
             ASSERT_EQ(doc.nfloat_titles, 1);
             EXPECT_EQ(doc.float_titles[0].x, 1.5f);
             EXPECT_EQ(doc.float_titles[0].y, -2.0f);
             EXPECT_EQ(doc.float_titles[0].rotation, 90);
             // The text runs to the end of the line, commas and colons included. Blanks before it
             // are skipped, those after it are kept.
             EXPECT_STREQ(doc.float_titles[0].text, "Hello, there: you  ");
         }},
        {"floating title text cut to 80", "TITLEF:1,2,0," + long_text + "\n", "", [] {
             EXPECT_EQ(std::string(doc.float_titles[0].text), std::string(80, 'x'));
         }},
        {"several floating titles", "TITLEF:1,2,0,a\nTITLEF:3,4,270,b\nTITLEF:5,6,180,c\n", "", [] {
             ASSERT_EQ(doc.nfloat_titles, 3);
             EXPECT_STREQ(doc.float_titles[2].text, "c");
             EXPECT_EQ(doc.float_titles[1].rotation, 270);
         }},
        {"floating title without text", "TITLEF:1,2,3\n", "Syntax error in TITLEF", nullptr},
        {"floating title with blank text", "TITLEF:1,2,3,   \n", "Syntax error in TITLEF", nullptr},
        {"floating title with a word for x", "TITLEF:left,2,3,text\n", "Syntax error in TITLEF", nullptr},
        {"floating title with a fraction for rotation", "TITLEF:1,2,3.5,text\n", "Syntax error in TITLEF", nullptr},
    };
    for (const Case& c : cases)
        run(c);
}

TEST(Reader, DataLines)
{
    // A comma always opens another field, even with nothing after it, so "1,2,3," has four fields
    // and is refused for three columns just as "1,2,3,4" is. A row with fewer fields than columns
    // is accepted.
    const Case cases[] = {
        {"rows of three columns", THREE_COLUMNS + "1,2,3:First\n1,,3\n1,2\n", "", [] {
             ASSERT_EQ(doc.table.nrows, 3);
             expect_cells(0, {1, 2, 3});
             EXPECT_STREQ(row_title(0), "First");
             // An empty field is a missing value, not 0, and it keeps its place, so the 3 stays in
             // the third column.
             expect_cells(1, {1, MISSING_VALUE, 3});
             EXPECT_EQ(row_title(1), nullptr);
             expect_cells(2, {1, 2, MISSING_VALUE});
         }},
        {"too many values", THREE_COLUMNS + "1,2,3,4\n", "Too many values in a row", nullptr},
        {"trailing comma is a fourth field", THREE_COLUMNS + "1,2,3,\n", "Too many values in a row", nullptr},
        {"no columns", "1,2\n", NO_COLUMN_TITLES, nullptr},
        {"words in fields", THREE_COLUMNS + "5 apples, x,  -2.5e1 :  Row one\n", "", [] {
             // Each field gives the number it begins with: 5 from "5 apples", nothing from " x",
             // and -25 from "-2.5e1". Text after a number is no error.
             expect_cells(0, {5, MISSING_VALUE, -25});
             EXPECT_STREQ(row_title(0), "  Row one");
         }},
        {"row title holds the rest of the line", THREE_COLUMNS + "1:a:b, c\n", "", [] {
             // The line is split at its first colon before any comma is looked for, so the comma
             // in the title does not make a second field.
             EXPECT_STREQ(row_title(0), "a:b, c");
             expect_cells(0, {1, MISSING_VALUE, MISSING_VALUE});
         }},
        {"row title cut to 80", THREE_COLUMNS + "1:" + std::string(90, 'r') + "\n", "", [] {
             EXPECT_EQ(std::string(row_title(0)), std::string(80, 'r'));
         }},
        {"numbers that are not finite are missing", THREE_COLUMNS + "1e39,nan,-inf\n4,1e10,-1e39\n", "", [] {
             // These cannot be held as finite floats, so scan_float reports no number and each
             // cell keeps the MISSING_VALUE that add_row put there first.
             expect_cells(0, {MISSING_VALUE, MISSING_VALUE, MISSING_VALUE});
             // 1e10 does fit a float, yet a cell holding it is expected to equal MISSING_VALUE as
             // well.
             expect_cells(1, {4, MISSING_VALUE, MISSING_VALUE});
         }},
        {"a blank line is no row", THREE_COLUMNS + "1\n   \n2\n", "", [] { EXPECT_EQ(doc.table.nrows, 2); }},
    };
    for (const Case& c : cases)
        run(c);
}

TEST(Reader, LayoutAndKind)
{
    const Case cases[] = {
        {"PARMS:S alone gives XY with the first two columns", "PARMS:S\n", "", [] {
             EXPECT_EQ(doc.chart_kind, KIND_SCATTER);
             // No DATATYPE line was read: a kind other than bar selects XY while the layout is
             // still unset. The pair of the first two columns is then added when the end of the
             // file is reached, even though this table has no columns.
             EXPECT_EQ(doc.layout, LAYOUT_XY);
             ASSERT_EQ(doc.npairs, 1);
             EXPECT_EQ(doc.xy_pairs[0].xcol, 0);
             EXPECT_EQ(doc.xy_pairs[0].ycol, 1);
             EXPECT_EQ(doc.xy_pairs[0].z, -1.0f);
         }},
        {"PARMS:L after DATATYPE:GC keeps GC", "DATATYPE:GC\nPARMS:L\n", "", [] {
             // The layout was already set, so PARMS changes just the kind. The default pair
             // belongs to XY and is not added here.
             EXPECT_EQ(doc.layout, LAYOUT_GC);
             EXPECT_EQ(doc.chart_kind, KIND_LINE);
             EXPECT_EQ(doc.npairs, 0);
         }},
        {"PARMS:S before DATATYPE:GR gives GR", "PARMS:S\nDATATYPE:GR\n", "", [] {
             // A DATATYPE line replaces the layout that PARMS:S implied, so the order of the two
             // lines does not matter for the result.
             EXPECT_EQ(doc.layout, LAYOUT_GR);
             EXPECT_EQ(doc.npairs, 0);
         }},
        {"PARMS:V leaves the layout alone", "PARMS:V\n", "", [] { EXPECT_EQ(doc.layout, LAYOUT_GRC); }},
        {"PARMS in lower case", "PARMS:s\n", "Unknown PARMS switch", nullptr},
        {"PARMS with a blank first", "PARMS: S\n", "Unknown PARMS switch", nullptr},
        {"PARMS empty", "PARMS:\n", "Unknown PARMS switch", nullptr},
        {"XY pair", "DATATYPE:XY2,3\n", "", [] {
             EXPECT_EQ(doc.layout, LAYOUT_XY);
             ASSERT_EQ(doc.npairs, 1);
             // Column numbers count from 1 in the file and from 0 in the document, so 2,3 is
             // stored as 1,2. Without a third number z stays at -1.
             EXPECT_EQ(doc.xy_pairs[0].xcol, 1);
             EXPECT_EQ(doc.xy_pairs[0].ycol, 2);
             EXPECT_EQ(doc.xy_pairs[0].z, -1.0f);
         }},
        {"XY pair with z and blanks", "DATATYPE:XY 2 , 3 , 4\nDATATYPE:XY1,4,-2.5\n", "", [] {
             // Each DATATYPE:XY line with two column numbers adds a pair, where most other
             // keywords replace what came before. Blanks may stand around the numbers and commas.
             ASSERT_EQ(doc.npairs, 2);
             EXPECT_EQ(doc.xy_pairs[0].z, 4.0f);
             EXPECT_EQ(doc.xy_pairs[1].xcol, 0);
             EXPECT_EQ(doc.xy_pairs[1].ycol, 3);
             EXPECT_EQ(doc.xy_pairs[1].z, -2.5f);
         }},
        {"XY pair whose z is not finite", "DATATYPE:XY1,2,nan\n", "", [] { EXPECT_EQ(doc.xy_pairs[0].z, -1.0f); }},
        {"xy in lower case changes nothing", "DATATYPE:xy2,3\n", "", [] {
             EXPECT_EQ(doc.layout, LAYOUT_GRC);
             EXPECT_EQ(doc.npairs, 0);
         }},
        {"blank before GRC changes nothing", "DATATYPE:GC\nDATATYPE: GRC\n", "", [] { EXPECT_EQ(doc.layout, LAYOUT_GC); }},
        {"XY without column numbers: the default pair", "DATATYPE:XYz\n", "", [] {
             // The layout is set before the column numbers are looked for, so it stays XY although
             // "z" is no number. The list is still empty at the end of the file and gets the
             // default pair.
             EXPECT_EQ(doc.layout, LAYOUT_XY);
             ASSERT_EQ(doc.npairs, 1);
             EXPECT_EQ(doc.xy_pairs[0].xcol, 0);
             EXPECT_EQ(doc.xy_pairs[0].ycol, 1);
         }},
        {"XY with columns beyond the table kept as given", "DATATYPE:XY0,300\n", "", [] {
             ASSERT_EQ(doc.npairs, 1);
             // Numbers are shifted by one and stored without a look at the number of columns: 0
             // becomes -1 and 300 becomes 299. A column index in a pair is therefore not sure to
             // be within the table.
             EXPECT_EQ(doc.xy_pairs[0].xcol, -1);
             EXPECT_EQ(doc.xy_pairs[0].ycol, 299);
         }},
    };
    for (const Case& c : cases)
        run(c);

    // The first layout name that the value begins with wins, and what follows it is ignored. GRCR
    // begins with both GRC and GR, so the longer name has to stand first in layout_names for these
    // to hold.
    const std::pair<const char*, int> prefixes[] = {
        {"GRC", LAYOUT_GRC}, {"GCR", LAYOUT_GCR}, {"GR", LAYOUT_GR}, {"GC", LAYOUT_GC},
        {"GRX", LAYOUT_GR}, {"GRCR", LAYOUT_GRC}, {"GCRC", LAYOUT_GCR}, {"GCX", LAYOUT_GC},
        {"G", LAYOUT_GC}, {"grc", LAYOUT_GC},
    };
    for (auto [value, layout] : prefixes) {
        SCOPED_TRACE(value);
        // The line before sets GC, so a value that matches no name shows as GC left in place;
        // without it the result would be the GRC that an unset layout ends as.
        EXPECT_EQ(parse_text(std::string("DATATYPE:GC\nDATATYPE:") + value + "\n").size(), 0u);
        EXPECT_EQ(doc.layout, layout);
    }
}

TEST(Reader, Continuations)
{
    const Case cases[] = {
        {"backslash joins the next line", "TITLE:First part\\ dropped\nsecond, line: whole\n", "", [] {
             // What follows the backslash on its line is dropped, and the next line is joined with
             // no blank between. Its comma and colon are plain title text, as the keyword was
             // already found.
             EXPECT_STREQ(doc.title[0], "First partsecond, line: whole");
         }},
        {"several joins", "TITLE:a\\\nb\\x\nc\\\n\nTITLE:d\n", "", [] {
             // The backslash after c takes the empty line as its continuation, which ends the
             // title. Without that empty line, TITLE:d would be joined to it too.
             EXPECT_STREQ(doc.title[0], "abc");
             EXPECT_STREQ(doc.title[1], "d");
         }},
        {"backslash on the last line ends it", "TITLE:abc\\def", "", [] { EXPECT_STREQ(doc.title[0], "abc"); }},
        {"continuation of a keyword", "XA\\\nXIS:OFF\n", "", [] { EXPECT_EQ(doc.xaxis, 0); }},
        {"carriage returns before line ends dropped", "TITLE:abc\r\nTITLE:a\rb\r\n", "", [] {
             EXPECT_STREQ(doc.title[0], "abc");
             // A carriage return is dropped just where a line feed follows it; the one between a
             // and b is text.
             EXPECT_STREQ(doc.title[1], "a\rb");
         }},
    };
    for (const Case& c : cases)
        run(c);
}

TEST(Reader, LineLength)
{
    const std::string one_column = "TITLEG:\nTITLEG:A\n";
    // A data line of exactly n characters with the single value 7: one digit and n - 1 blanks,
    // which the number scan ignores. n must be at least 1.
    auto line_of = [](size_t n) { return std::string(n - 1, ' ').insert(0, 1, '7'); };
    const size_t longest = DATA_LINE_CHARS;
    const size_t keyword_room = longest - 6;             // after "TITLE:"
    // Continuations count as joined: "TITLE:" with 300 and keyword_room - 299 characters is one
    // over the limit, with keyword_room - 300 exactly at it. The carriage return of a line end is
    // not counted, and a blank line is skipped before its length matters.
    const Case cases[] = {
        {"longest line", one_column + line_of(longest) + "\n", "", [] { EXPECT_EQ(cell(0, 0), 7.0f); }},
        {"longest line and CR LF", one_column + line_of(longest) + "\r\n", "", nullptr},
        {"longest line at the end of the file", one_column + line_of(longest), "", nullptr},
        {"one character more", one_column + line_of(longest + 1) + "\n", "Data line too long", nullptr},
        {"one more as a keyword line", "TITLE:" + std::string(keyword_room + 1, 'k') + "\n", "Data line too long",
         nullptr},
        {"very long line", one_column + line_of(200000) + "\n", "Data line too long", nullptr},
        {"very long blank line", std::string(100000, ' ') + "\n", "", nullptr},
        {"long line cut early by a backslash", "TITLE:ok\\" + std::string(50000, 'z') + "\n\n", "", [] {
             // The 50000 characters after the backslash are cut off before the length is checked,
             // so they do not make the line too long. The empty line that follows is the
             // continuation.
             EXPECT_STREQ(doc.title[0], "ok");
         }},
        {"joined line too long", "TITLE:" + std::string(300, 'a') + "\\\n" + std::string(keyword_room - 299, 'b') + "\n",
         "Data line too long", nullptr},
        {"joined line just short enough",
         "TITLE:" + std::string(300, 'a') + "\\\n" + std::string(keyword_room - 300, 'b') + "\n", "", nullptr},
    };
    for (const Case& c : cases)
        run(c);
}

// A file that is valid UTF-8 is read as UTF-8 into code page 437 bytes,
// unless in doubt; any other is code page 437 as it stands. A byte-order
// mark is skipped.
TEST(Reader, TextEncodings)
{
    // Some literals are split, as in "\xB1" "5", because a hex escape takes in every hex digit
    // that follows and would swallow the 5.
    const Case cases[] = {
        {"UTF-8", "TITLE:Ums\xC3\xA4tze \xC2\xB1" "5\xC2\xB0\n" + THREE_COLUMNS + "1:\xE2\x95\x90\xE2\x82\xAC\n", "", [] {
             EXPECT_STREQ(doc.title[0], "Ums\x84tze \xF1" "5\xF8");
             // The double line has a code page 437 byte, CD. The euro sign has none and is drawn
             // as FE, the byte that stands for characters the code page lacks.
             EXPECT_STREQ(row_title(0), "\xCD\xFE");
             EXPECT_TRUE(doc.utf8_text);
             EXPECT_FALSE(doc.byte_order_mark);
         }},
        {"code page 437", "TITLE:Ums\x84tze \xF1" "5\xF8\n", "", [] {
             EXPECT_STREQ(doc.title[0], "Ums\x84tze \xF1" "5\xF8");
             EXPECT_FALSE(doc.utf8_text);
         }},
        {"one byte that is not UTF-8 makes all code page 437",
         "TITLE:\xC3\xA4\nTITLEC:\x84\n", "", [] {
             // Read alone, C3 A4 would be one UTF-8 character. The lone 84 on the other line is
             // not valid UTF-8, and the choice is made for the whole file, so both bytes stay as
             // they are.
             EXPECT_STREQ(doc.title[0], "\xC3\xA4");
             EXPECT_FALSE(doc.utf8_text);
         }},
        {"ASCII", "TITLE:plain\n", "", [] { EXPECT_TRUE(doc.utf8_text); }},
        {"a two-byte character code page 437 lacks: in doubt, code page 437 kept",
         "TITLE:Costs \xC4\xB3\nTITLEC:\xC3\xA4\n", "", [] {
             // C4 B3 is valid UTF-8 for a character the code page lacks, but also two line-drawing
             // characters in code page 437. That doubt decides the whole file, so C3 A4 in the
             // other title is not decoded either.
             EXPECT_STREQ(doc.title[0], "Costs \xC4\xB3");
             EXPECT_STREQ(doc.titlec, "\xC3\xA4");
             EXPECT_FALSE(doc.utf8_text);
         }},
        {"unless a byte-order mark says UTF-8", "\xEF\xBB\xBFTITLE:Costs \xC4\xB3\n", "", [] {
             EXPECT_STREQ(doc.title[0], "Costs \xFE");
             EXPECT_TRUE(doc.utf8_text);
         }},
        {"byte-order mark", "\xEF\xBB\xBFXAXIS:OFF\nTITLE:\xC3\xA4\n", "", [] {
             // The keyword is found because the mark was removed first; left in place, its three
             // bytes would be part of the word and match nothing.
             EXPECT_EQ(doc.xaxis, 0);
             EXPECT_STREQ(doc.title[0], "\x84");
             EXPECT_TRUE(doc.byte_order_mark);
         }},
        {"byte-order mark before code page 437", "\xEF\xBB\xBFTITLE:\x84\n", "", [] {
             EXPECT_STREQ(doc.title[0], "\x84");
             // The mark does not force UTF-8 on a text that is not valid as such. It is still
             // skipped, and remembered apart from the encoding so that a save can write it back.
             EXPECT_FALSE(doc.utf8_text);
             EXPECT_TRUE(doc.byte_order_mark);
         }},
        {"byte-order mark alone", "\xEF\xBB\xBF", "", [] { EXPECT_EQ(doc.table.nrows, 0); }},
        {"a byte-order mark later is text", "TITLE:a\xEF\xBB\xBF\n", "", [] {
             EXPECT_STREQ(doc.title[0], "a\xFE");
         }},
        {"line length counts characters", "TITLE:" + [] {
             std::string t;
             // Each character takes two bytes, so the line has about twice DATA_LINE_CHARS bytes.
             // It is accepted because the limit is checked on the converted text, one byte to a
             // character.
             for (int i = 0; i < DATA_LINE_CHARS - 6; ++i) t += "\xC3\xA4";
             return t;
         }() + "\n", "", [] { EXPECT_EQ(std::string(doc.title[0]), std::string(TITLE_CHARS, '\x84')); }},
    };
    for (const Case& c : cases)
        run(c);
}

TEST(Reader, OddBytes)
{
    using namespace std::string_literals;
    const Case cases[] = {
        {"high bytes kept in texts", "TITLE:\xC9\xCD\xBB \xE9t\xE9\nTITLEG:\xFF\nTITLEG:\x80\n1:\xB0\xB1\n", "", [] {
             EXPECT_STREQ(doc.title[0], "\xC9\xCD\xBB \xE9t\xE9");
             EXPECT_STREQ(doc.titleg, "\xFF");
             EXPECT_STREQ(doc.table.column_titles[0], "\x80");
             EXPECT_STREQ(row_title(0), "\xB0\xB1");
         }},
        {"high bytes in keywords and values", "TITLEG:\nTITLEG:A\nXAXIS:\xCFN\n\xE9XAXIS:OFF\n\xFF\n", "", [] {
             // The first XAXIS line turns the switch off, since CF N is not ON. The line beginning
             // with E9 is no keyword and becomes a data row titled OFF, and the last line is the
             // second row.
             EXPECT_EQ(doc.xaxis, 0);
             ASSERT_EQ(doc.table.nrows, 2);
             EXPECT_TRUE(is_missing(cell(0, 0)));
             EXPECT_TRUE(is_missing(cell(1, 0)));
         }},
        {"high byte after PARMS", "PARMS:\xD6\n", "Unknown PARMS switch", nullptr},
        {"high bytes in numbers", "MINX:\xB5\nKEYPOS:\xB5\nDATATYPE:XY\xB5,2\nTITLEF:1,2,3,\xB5\n", "", [] {
             EXPECT_EQ(doc.keypos, 2);
             // B5 is no column number, so that line adds no pair. It does set the XY layout, and
             // the one pair counted is the default.
             EXPECT_EQ(doc.npairs, 1);
             EXPECT_STREQ(doc.float_titles[0].text, "\xB5");
         }},
    };
    for (const Case& c : cases)
        run(c);
}

TEST(Reader, TableLimits)
{
    // The first, empty TITLEG is the axis title, so the hundred that follow are exactly the
    // columns allowed.
    std::string columns = "TITLEG:\n";
    for (int i = 0; i < 100; ++i)
        columns += "TITLEG:c" + std::to_string(i) + "\n";
    EXPECT_EQ(parse_text(columns), "");
    EXPECT_EQ(doc.table.ncols, 100);
    EXPECT_EQ(parse_text(columns + "TITLEG:one too many\n"), TOO_MANY_COLUMNS);

    std::string rows = "TITLEG:\nTITLEG:v\n";
    for (int i = 0; i < 2000; ++i)
        rows += std::to_string(i) + ":r" + std::to_string(i) + "\n";
    EXPECT_EQ(parse_text(rows), "");
    ASSERT_EQ(doc.table.nrows, 2000);
    // The reader looks at stored row titles just below MAX_ROW_TITLES, so for the later rows the
    // test asks for values and not for titles.
    EXPECT_STREQ(doc.table.row_titles[99], "r99");
    EXPECT_EQ(doc.table.rows[100][0], 100.0f);   // the 101st row keeps its values
    EXPECT_EQ(doc.table.rows[1999][0], 1999.0f);
    EXPECT_EQ(parse_text(rows + "2000\n"), TOO_MANY_ROWS);
}

// The lists of floating titles and XY pairs hold 32767 entries; one more is
// refused with that limit, not as a memory failure.
TEST(Reader, ListLimits)
{
    const struct {
        const char* line;
        const char* message;
        // A pointer to the count lets one loop test both lists. The count is an int16_t, so 32767
        // is also the last value it can hold.
        int16_t ChartDocument::*count;
    } lists[] = {
        {"TITLEF:1,2,0,x\n", TOO_MANY_FLOAT_TITLES, &ChartDocument::nfloat_titles},
        {"DATATYPE:XY1,2\n", TOO_MANY_XY_PAIRS, &ChartDocument::npairs},
    };
    for (const auto& list : lists) {
        std::string full;
        for (int i = 0; i < MAX_LIST_ENTRIES; ++i) full += list.line;
        EXPECT_EQ(parse_text(full), "");
        EXPECT_EQ(doc.*list.count, MAX_LIST_ENTRIES);
        EXPECT_EQ(parse_text(full + list.line), list.message);
    }
}

// The line an error stands on, counted in physical lines of the file, blank
// lines and continuations included.
TEST(Reader, ErrorLine)
{
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"TITLE:a\nTITLE:b\nTITLE:c\n", 3},
        {"\n  \nTITLEG:\n1,2\n", 4},
        {"TITLE:a\\\nb\nTITLEF:x\\\ny\n", 3},
        {"TITLEG:\nTITLEG:a\n1,2\n", 3},
        {"TITLEG:\nTITLEG:a\n1\n\n", 0},
    };
    for (const auto& c : cases) {
        reset_document();
        FILE* f = file_with(c.text);
        GivenValues given{};
        // Starts at a value the reader never reports, so the expected 0 shows that the reader
        // wrote it.
        int line = -1;
        parse_data_file(f, given, &line);
        // parse_data_file closes the memory stream it opens for itself but not the file it was
        // handed, which stays the caller's to close.
        std::fclose(f);
        EXPECT_EQ(line, c.line) << c.text;
    }
}

TEST(Reader, GivenValues)
{
    GivenValues given;
    ASSERT_EQ(parse_text("MINX:0\nMAXY: 12.5 kg\nYINC:x\nXINC:2\nXINC:3\nMAXX:1e39\n", &given), "");
    // 0 is a range the file gave, distinct from the MISSING_VALUE expected for a range it did not
    // give. Of the two XINC lines the later one counts, and MAXX:1e39 is as good as absent because
    // it is not finite as a float.
    EXPECT_EQ(given.minx, 0.0f);
    EXPECT_EQ(given.maxy, 12.5f);
    EXPECT_EQ(given.xinc, 3.0f);
    EXPECT_TRUE(is_missing(given.maxx));
    EXPECT_TRUE(is_missing(given.miny));
    EXPECT_TRUE(is_missing(given.yinc));
}

// Whatever bytes the file holds, the reader ends with the document read or
// with one of its messages.
// A NUL byte anywhere makes the file no text: an error at its line, before
// any line is read (nothing of the file reaches the document).
TEST(Reader, NulBytesAreNoText)
{
    using namespace std::string_literals;
    const struct {
        const char* name;
        // The texts need the s suffix: built from a plain literal, a string would end at its first
        // NUL. The expected line is one more than the line feeds before that byte.
        std::string text;
        int line;
    } cases[] = {
        {"in a title", "TITLE:ab\0cd\nTITLEV:v\n"s, 1},
        {"in a data line", THREE_COLUMNS + "1,2,3:x\n4\0,5\n"s, 6},
        {"at the start of a line", "TITLE:x\n\n\0TITLE:y\n"s, 3},
        {"after a continuation", "TITLE:a\\\nb\0\n"s, 2},
        {"only NUL bytes", std::string(100000, '\0'), 1},
        {"at the very end", "TITLE:x\n"s + '\0', 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int line = 0;
        EXPECT_EQ(parse_text(c.text, nullptr, &line), NUL_IN_FILE);
        EXPECT_EQ(line, c.line);
        // In the third case a good TITLE line stands before the NUL byte, and still no title is
        // stored, because the whole text is searched before the first line is handled.
        EXPECT_STREQ(doc.title[0], "");
    }
}

TEST(Reader, BinaryFiles)
{
    // The messages the reader may end with here, and "" for success. A new message in the reader
    // has to be added, or this test can fail on it.
    const std::string known[] = {"", "Data line too long", "Unknown PARMS switch", "TITLE in the wrong place!",
                                 "3 TITLEs", "TITLEV in the wrong place!", "2 TITLEVs", "TITLEC in the wrong place!",
                                 "2 TITLECs", "Syntax error in TITLEF", "TITLEG in the wrong place!",
                                 "Too many values in a row", NO_COLUMN_TITLES,
                                 TOO_MANY_FLOAT_TITLES, TOO_MANY_XY_PAIRS, TOO_MANY_COLUMNS, TOO_MANY_ROWS, NUL_IN_FILE};
    // The fixed seed gives the same texts on each run, so a failing round can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 200; ++round) {
        std::string text(random() % 3000, '\0');
        for (char& c : text)
            c = static_cast<char>(random() % 4 == 0 ? "\n,:\\ "[random() % 5] : random() % 256);
        // Without columns the first data line ends the reading. Putting three columns in front
        // lets half of the rounds go on to the splitting of fields and the storing of rows.
        if (round % 2 == 1)
            text = THREE_COLUMNS + text;
        std::string message = parse_text(text);
        EXPECT_NE(std::find(std::begin(known), std::end(known), message), std::end(known)) << message;
    }
}

}  // namespace

namespace {

// Reads the bytes unchanged, in binary mode. A file that cannot be opened gives an empty string,
// which the caller has to tell from success.
std::string file_text(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    std::string text;
    if (f == nullptr)
        return text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    std::fclose(f);
    return text;
}

// The example files that come with the program read without an error.
TEST(Reader, ExampleFiles)
{
    // Without SOURCE_DIR the examples are looked for below the current directory, so the test must
    // then be started from the source root.
    const char* dir = std::getenv("SOURCE_DIR");
    const std::string examples = std::string(dir ? dir : ".") + "/examples/";
    const struct {
        const char* name;
        int layout, kind, ncols, nrows, npairs, nfloat;
    } files[] = {
        {"GRAPH.ME", LAYOUT_GRC, KIND_BAR, 4, 4, 0, 2},
        {"gcr.me", LAYOUT_GCR, KIND_BAR, 4, 3, 0, 0},
        {"gr.me", LAYOUT_GR, KIND_SCATTER, 4, 5, 0, 0},
        {"gc.me", LAYOUT_GC, KIND_BAR, 4, 3, 0, 0},
        {"xy.me", LAYOUT_XY, KIND_SCATTER, 3, 7, 2, 1},
        {"line.me", LAYOUT_XY, KIND_LINE, 2, 9, 1, 0},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        std::string text = file_text(examples + f.name);
        // An empty text would be read without error, so a file that was not found must be caught
        // here. The ASSERT ends the whole test, and the examples after it are not tried.
        ASSERT_FALSE(text.empty());
        ASSERT_EQ(parse_text(text), "");
        EXPECT_EQ(doc.layout, f.layout);
        EXPECT_EQ(doc.chart_kind, f.kind);
        EXPECT_EQ(doc.table.ncols, f.ncols);
        EXPECT_EQ(doc.table.nrows, f.nrows);
        EXPECT_EQ(doc.npairs, f.npairs);
        EXPECT_EQ(doc.nfloat_titles, f.nfloat);
        EXPECT_NE(doc.title[0][0], '\0');
    }
}

}  // namespace
