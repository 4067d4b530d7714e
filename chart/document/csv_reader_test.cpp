// The table reader: the field rules, how the header, row titles and values
// are told apart, the limits, and every error with its line and field.
#include "chart/document/csv_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "chart/document/document.h"
#include "chart/document/reading_testing.h"

namespace {

// The table as one text: "titleg|column|column", then each row as
// "title:value,value" ("~" for no title, "-" for a missing value).
std::string dump()
{
    // Reads the global doc, so it shows the most recent parse; call it before another text is
    // parsed.
    const DataTable& t = doc.table;
    std::string s = doc.titleg;
    // A table without a header appends its columns with a null title, which prints as "~". A title
    // that is present but empty prints as nothing, so the two cases stay apart in the expected
    // strings.
    for (int c = 0; c < t.ncols; ++c)
        s += std::string("|") + (t.column_titles[c] ? t.column_titles[c] : "~");
    for (int r = 0; r < t.nrows; ++r) {
        // Rows may outnumber the titles a chart keeps, so the index is checked before row_titles
        // is read. A quoted empty cell is a title and prints as nothing before the colon, while a
        // bare blank cell gives null and "~".
        const char* title = r < MAX_ROW_TITLES ? t.row_titles[r] : nullptr;
        s += std::string("\n") + (title ? title : "~") + ":";
        for (int c = 0; c < t.ncols; ++c) {
            char v[32] = "-";
            // The "-" set above stays for a missing value. %g drops trailing zeros, so -1e3
            // appears as "-1000" and 2 as "2".
            if (!is_missing(t.rows[r][c])) std::snprintf(v, sizeof v, "%g", static_cast<double>(t.rows[r][c]));
            s += (c ? "," : "") + std::string(v);
        }
    }
    return s;
}

// Puts position and wording into one string, so that a single comparison checks line, field and
// message together.
std::string where(const TableNote& n) { return std::to_string(n.line) + ":" + std::to_string(n.field) + ": " + n.message; }

// A new case must also read without a warning: a title over TITLE_CHARS or one holding a backslash
// would fail here whatever its table looks like.
TEST(TableReader, FieldsAndTables)
{
    const struct {
        const char* name;
        std::string text;
        TableFormat format;
        const char* table;
    } cases[] = {
        {"header, row titles, a missing and a short row", "Region,Q1,Q2\nNorth,1.5,2\nSouth,,4\nEast,7\n", FORMAT_CSV,
         "Region|Q1|Q2\nNorth:1.5,2\nSouth:-,4\nEast:7,-"},
        {"doubled quotes", "R,\"Say \"\"hi\"\"\",B\nN,1,2\n", FORMAT_CSV, "R|Say \"hi\"|B\nN:1,2"},
        {"separator and line ends inside quotes", "R,\"a,b\",\"c\r\nd\ne\"\nN,1,2\n", FORMAT_CSV, "R|a,b|c d e\nN:1,2"},
        {"CR LF, no line end at the end", "R,A\r\nN,1\r\nS,2", FORMAT_CSV, "R|A\nN:1\nS:2"},
        {"a separator last, no line end at the end", "R,A,B\nN,1,", FORMAT_CSV, "R|A|B\nN:1,-"},
        {"byte-order mark", "\xEF\xBB\xBFR,A\nN,1\n", FORMAT_CSV, "R|A\nN:1"},
        {"blank trailing fields, blank lines", "R,A,B,,\n\nN,1,,,\n\r\nS,,2,\n", FORMAT_CSV, "R|A|B\nN:1,-\nS:-,2"},
        {"no header: every cell of the first row a number", "1,2\n3,4\n", FORMAT_CSV, "|~|~\n~:1,2\n~:3,4"},
        {"numbers as column titles under an empty corner", ",2019,2020\nNorth,1,2\n", FORMAT_CSV,
         "|2019|2020\nNorth:1,2"},
        {"an empty corner over values is a row", ",2,3\n1,2,3\n", FORMAT_CSV, "|~|~|~\n~:-,2,3\n~:1,2,3"},
        {"numbers in the first column are values", "x,y\n1,2\n3,\n", FORMAT_CSV, "|x|y\n~:1,2\n~:3,-"},
        {"a text in the first column makes it titles", "Year,Sales\n1990,5\nTotal,9\n", FORMAT_CSV,
         "Year|Sales\n1990:5\nTotal:9"},
        {"a quoted cell is text", "\"1\",\"2\"\n\"1990\",\"5\"\n,6\n", FORMAT_CSV, "1|2\n1990:5\n~:6"},
        {"every field quoted", "\"R\",\"A\",\"B\"\n\"N\",\"1\",\"\"\n\"\",\"\",\"2\"\n", FORMAT_CSV, "R|A|B\nN:1,-\n:-,2"},
        {"a first column with nothing in it is titles", "R,A\n,1\n,2\n", FORMAT_CSV, "R|A\n~:1\n~:2"},
        {"header only", "R,A,B\n", FORMAT_CSV, "R|A|B"},
        {"blanks around numbers, signs, exponents", "R,A,B,C\nN, 5 ,+2.5,-1e3\n", FORMAT_CSV, "R|A|B|C\nN:5,2.5,-1000"},
        {"semicolons with decimal commas", "Region;Q1;Q2\nNorth;1,5;2\nSouth;-0,25;\n", FORMAT_CSV,
         "Region|Q1|Q2\nNorth:1.5,2\nSouth:-0.25,-"},
        {"tabs, guessed", "R\tA\tB\nN\t1,5\t2\n", FORMAT_CSV, "R|A|B\nN:1.5,2"},
        {"TSV keeps commas in titles", "R\tA,B\nN\t1\n", FORMAT_TSV, "R|A,B\nN:1"},
        {"commas win over a semicolon in a title", "R,A;B,C\nN,1,2\n", FORMAT_CSV, "R|A;B|C\nN:1,2"},
        {"an empty file", "", FORMAT_CSV, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableReading reading = parse_table_text(c.text, c.format);
        // Ends the whole test at the first text that is refused, since the dump of a half-filled
        // doc would say nothing useful; the reader's own error is printed instead.
        ASSERT_TRUE(reading.read) << where(reading.error);
        EXPECT_EQ(dump(), c.table);
        EXPECT_TRUE(reading.warnings.empty());
        // Layout and kind are settled only after a successful read, and that includes the empty
        // file, which has no records but still counts as read.
        EXPECT_EQ(doc.layout, LAYOUT_GRC);
        EXPECT_EQ(doc.chart_kind, KIND_BAR);
    }
}

// UTF-8 titles go the way of a data file's: code page 437 inside, the file
// noted as UTF-8 with its byte-order mark for the save.
TEST(TableReader, TextAsDataFiles)
{
    // The literal is split before "d" because a hex escape takes every hex digit that follows it.
    // The only separator in the header is a semicolon, so that is the one guessed.
    ASSERT_TRUE(parse_table_text("\xEF\xBB\xBFR\xC3\xA9gion;S\xC3\xBC" "d\nN;1\n").read);
    EXPECT_STREQ(doc.titleg, "R\x82gion");
    EXPECT_STREQ(doc.table.column_titles[0], "S\x81" "d");
    // The titles are held in code page 437 by now, yet the flags still describe the file as it was
    // read.
    EXPECT_TRUE(doc.utf8_text);
    EXPECT_TRUE(doc.byte_order_mark);
}

TEST(TableReader, Errors)
{
    // One title column and 101 value columns: with 100 allowed, field 102 is the first one too
    // many.
    std::string wide_header = "R";
    for (int c = 0; c < 101; ++c) wide_header += ",C" + std::to_string(c);
    std::string wide_row = "1";
    for (int c = 1; c < 101; ++c) wide_row += "," + std::to_string(c);
    std::string long_table = "R,A\n";
    for (int r = 0; r < 2001; ++r) long_table += "x,1\n";
    const struct {
        // A std::string with an explicit length, since a NUL byte inside a plain literal would end
        // the text early.
        std::string text;
        const char* error;
    } cases[] = {
        {"R,A,B\nN,1,2\nS,12..5,3\n", "3:2: not a number: \"12..5\""},
        {"R,A\nN,five\n", "2:2: not a number: \"five\""},
        {"R,A\nN,1e39\n", "2:2: a number beyond the range of a chart: \"1e39\""},
        {"R,A\nN,1,2\n", "2:3: more values than the header has columns (1)"},
        {"R,\"A\nB\"\nN,1\nS,1,,7\n", "4:4: more values than the header has columns (1)"},
        {"R,A\nN,\"1\n", "2:2: a quoted field that is never closed"},
        {"R,A\nN,\"1\"x\n", "2:2: text after the closing quote of a field"},
        {std::string("R,A\nN,1\0\n", 9), "2:2: a NUL byte in the text"},
        {std::string("R,\"A\nB\"\nN,\0", 12), "3:2: a NUL byte in the text"},
        {std::string(200000, '\0'), "1:1: a NUL byte in the text"},
        {wide_header + "\n", "1:102: more than 100 columns of values, the most a chart holds"},
        {"1,2\n" + wide_row + "\n", "2:101: more than 100 columns of values, the most a chart holds"},
        {long_table, "2002:1: more than 2000 rows, the most a chart holds"},
        {"R\nN\n", "2:1: no column of values in the table"},
    };
    for (const auto& c : cases) {
        // Cut because some of these texts run to many thousands of bytes.
        SCOPED_TRACE(c.text.substr(0, 40));
        TableReading reading = parse_table_text(c.text);
        ASSERT_FALSE(reading.read);
        EXPECT_EQ(where(reading.error), c.error);
    }
}

// What the chart cannot hold is cut or dropped with a warning, and the rest
// is read.
TEST(TableReader, Warnings)
{
    const std::string long_title(85, 'x');
    std::string text = "R," + long_title + "\n";
    for (int r = 0; r < 102; ++r) text += "Row " + std::to_string(r) + ",1\n";
    TableReading reading = parse_table_text(text);
    ASSERT_TRUE(reading.read);
    // Two rows lose their titles but only the first is reported; the other warning is the cut
    // column title, which comes first because the header is read before the rows.
    ASSERT_EQ(reading.warnings.size(), 2u);
    EXPECT_EQ(where(reading.warnings[0]), "1:2: title cut to 80 characters");
    EXPECT_EQ(where(reading.warnings[1]), "102:1: rows after the 100th keep no title, the most a chart holds");
    EXPECT_EQ(std::string(doc.table.column_titles[0]), long_title.substr(0, 80));
    // Rows past the title limit still keep their values.
    EXPECT_EQ(doc.table.nrows, 102);
    EXPECT_STREQ(doc.table.row_titles[99], "Row 99");
}

// A backslash, which no title of a saved data file can hold, is read as a
// blank, so that every save of the table reads back.
TEST(TableReader, BackslashInATitleIsABlank)
{
    // The column title holds two backslashes, but the warning is given once per title, so this
    // text yields two warnings: one for the header, one for the row.
    TableReading reading = parse_table_text("R,C:\\data\\q1,B\nN\\S,1,2\n");
    ASSERT_TRUE(reading.read);
    EXPECT_STREQ(doc.table.column_titles[0], "C: data q1");
    EXPECT_STREQ(doc.table.row_titles[0], "N S");
    ASSERT_EQ(reading.warnings.size(), 2u);
    EXPECT_EQ(where(reading.warnings[0]), "1:2: a backslash in a title is read as a blank");
    EXPECT_EQ(where(reading.warnings[1]), "2:1: a backslash in a title is read as a blank");
}

TEST(TableReader, FormatOfName)
{
    EXPECT_EQ(format_of_name("sales.csv"), FORMAT_CSV);
    EXPECT_EQ(format_of_name("SALES.CSV"), FORMAT_CSV);
    EXPECT_EQ(format_of_name("a/b.Tsv"), FORMAT_TSV);
    // The name must be longer than the suffix, so one that is nothing but ".csv" is a data file.
    EXPECT_EQ(format_of_name(".csv"), FORMAT_DATA_FILE);
    EXPECT_EQ(format_of_name("GRAPH.ME"), FORMAT_DATA_FILE);
    // Shorter than the suffix: the length test comes first, which keeps the comparison from
    // starting before the name.
    EXPECT_EQ(format_of_name("csv"), FORMAT_DATA_FILE);
}

}  // namespace
