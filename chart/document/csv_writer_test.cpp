// The table writer: the text of a small table, and random tables that read
// back as they were written, as CSV, as TSV and by way of a data file.
#include "chart/document/csv_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "chart/document/document.h"
#include "chart/document/reader.h"
#include "chart/document/reading_testing.h"
#include "chart/document/title_text.h"
#include "chart/document/writer.h"

namespace {

constexpr float M = MISSING_VALUE;

void read_back(const std::string& text, TableFormat format)
{
    const TableReading reading = parse_table_text(text, format);
    ASSERT_TRUE(reading.read) << reading.error.line << ":" << reading.error.field << ": " << reading.error.message;
    EXPECT_TRUE(reading.warnings.empty());
}

TEST(TableWriter, Text)
{
    reset_document();
    std::strcpy(doc.titleg, "Region");
    for (const char* t : {"Q1", "Say \"hi\"", "2024", ""}) append_column(t);
    const float north[] = {1.5f, M, 0.1f, 5e-7f};
    append_row(north, 4, "North, far");
    const float south[] = {-2};
    append_row(south, 1, nullptr);
    append_row(south, 1, "1990");
    std::string text;
    format_table(text, FORMAT_CSV);
    EXPECT_EQ(text, "Region,Q1,\"Say \"\"hi\"\"\",\"2024\",\"\"\n"
                    "\"North, far\",1.500000,,0.100000,5e-07\n"
                    ",-2.000000,,,\n"
                    "\"1990\",-2.000000,,,\n");
    // With no row titles and a number in every first cell, no column of titles.
    reset_document();
    append_column("x");
    append_column("y");
    const float point[] = {1, 2};
    append_row(point, 2, nullptr);
    format_table(text, FORMAT_TSV);
    EXPECT_EQ(text, "x\ty\n1.000000\t2.000000\n");
    // Code page 437 text that begins with the bytes of a byte-order mark
    // keeps them, in a code page 437 file and in a UTF-8 one (as which the
    // former is saved, its bytes being valid UTF-8): quoted, both save again
    // the same. A UTF-8 title beginning with U+FEFF is quoted too: first in
    // the file, it would be taken for a byte-order mark.
    for (const bool utf8_text : {false, true}) {
        doc.utf8_text = utf8_text;
        std::strcpy(doc.titleg, "\xEF\xBB\xBF" "13");
        format_table(text, FORMAT_CSV);
        EXPECT_EQ(text.substr(0, 1), "\"") << utf8_text;
        read_back(text, FORMAT_CSV);
        EXPECT_STREQ(doc.titleg, "\xEF\xBB\xBF" "13");
        std::string again;
        format_table(again, FORMAT_CSV);
        EXPECT_EQ(again, text);
    }
    const std::string feff = "\"\xEF\xBB\xBFR\",A\nN,1.000000\n";
    read_back(feff, FORMAT_CSV);
    EXPECT_FALSE(doc.byte_order_mark);
    EXPECT_STREQ(doc.titleg, "\xFER");
    format_table(text, FORMAT_CSV);
    EXPECT_EQ(text, feff);
}

// A UTF-8 table's characters that code page 437 lacks are drawn as the
// small square but saved as they were, in the heading, the column and the
// row titles, each its own though two are drawn alike; with a byte-order
// mark a file is UTF-8 even when its only such characters are two-byte ones,
// which without it leave the file in doubt, read as code page 437 bytes. Each
// table saved is the file read, byte for byte: as a table, and by way of a
// data file.
TEST(TableWriter, CharactersCodePage437LacksAreKept)
{
    const struct {
        const char* name;
        std::string text;
        bool utf8_text;
        const char* column;               // the first column's title, drawn
    } cases[] = {
        {"UTF-8 by its characters",
         "Stadt \xE2\x98\x83,Z\xC3\xBCrich \xE2\x98\x83,Z\xC3\xBCrich \xE2\x82\xAC\n"
         "\xE2\x80\x9CQ1\xE2\x80\x9D,1.500000,\n"
         "Q2,,-2.000000\n",
         true, "Z\x81rich \xFE"},
        {"UTF-8 by its byte-order mark", "\xEF\xBB\xBFMiasto,\xC5\x81\xC3\xB3" "d\xC5\xBA\n\xC5\x81\xC3\xB3" "d\xC5\xBA,1.500000\n",
         true, "\xFE\xA2" "d\xFE"},
        {"in doubt: code page 437", "Miasto,\xC5\x81\xC3\xB3" "d\xC5\xBA \xE2\x98\x83\n\xC3\xA4,1.500000\n", false,
         "\xC5\x81\xC3\xB3" "d\xC5\xBA \xE2\x98\x83"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        read_back(c.text, FORMAT_CSV);
        EXPECT_EQ(doc.utf8_text, c.utf8_text);
        ASSERT_NE(doc.table.column_titles[0], nullptr);
        EXPECT_STREQ(doc.table.column_titles[0], c.column);
        std::string text, data, by_data_file;
        format_table(text, FORMAT_CSV);
        EXPECT_EQ(text, c.text);

        ASSERT_TRUE(format_data_file(data));
        ASSERT_EQ(parse_text(data), "");
        format_table(by_data_file, FORMAT_CSV);
        EXPECT_EQ(by_data_file, c.text);
    }

    // A table read over another, its titles drawn alike, keeps none of the
    // first one's characters.
    const std::string euro = "R,A \xE2\x82\xAC\n", snowman = "R,A \xE2\x98\x83\n";
    read_back(euro, FORMAT_CSV);
    FILE* f = file_with(snowman);
    ASSERT_TRUE(parse_table_file(f, FORMAT_CSV).read);
    std::fclose(f);
    std::string text;
    format_table(text, FORMAT_CSV);
    EXPECT_EQ(text, snowman);
}

// Random tables: 1 to 100 columns (often 100), rows with missing cells,
// titles of any byte a title can hold (quotes, separators, blanks, leading
// digits, empty), values of every magnitude.
class RandomTable {
public:
    explicit RandomTable(unsigned seed) : random_(seed) {}

    void make()
    {
        reset_document();
        const bool titled = pick(4) != 0;
        if (titled && pick(2)) title(doc.titleg);
        const int ncols = pick(3) == 0 ? MAX_COLUMNS : 1 + pick(MAX_COLUMNS);
        for (int c = 0; c < ncols; ++c) {
            char t[TITLE_CHARS + 1];
            title(t);
            append_column(t);
        }
        const int nrows = pick(150);
        float cells[MAX_COLUMNS];
        for (int r = 0; r < nrows; ++r) {
            for (int c = 0; c < ncols; ++c)
                cells[c] = pick(5) == 0 && (titled || c > 0) && ncols > 1 ? M : number();
            char t[TITLE_CHARS + 1];
            title(t);
            append_row(cells, pick(1 + ncols), titled && pick(3) != 0 && r < MAX_ROW_TITLES ? t : nullptr);
        }
        doc.utf8_text = pick(3) != 0;
        doc.byte_order_mark = pick(4) == 0;
    }

private:
    int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    void title(char* dest)
    {
        static const char often[] = "\",;\t 0123456789.-+e";
        const int n = pick(5) == 0 ? TITLE_CHARS : pick(12);
        for (int i = 0; i < n; ++i) {
            int c;
            do
                c = pick(3) == 0 ? often[pick(sizeof often - 1)] : pick(3) == 0 ? 1 + pick(255) : 0x20 + pick(0x5f);
            while (!title_byte_saves(static_cast<unsigned char>(c)));
            dest[i] = static_cast<char>(c);
        }
        dest[n] = '\0';
    }

    float number()
    {
        switch (pick(4)) {
        case 0: return static_cast<float>(pick(2001) - 1000);
        case 1: return std::ldexp(std::uniform_real_distribution<float>(-1.0f, 1.0f)(random_), pick(256) - 149);
        case 2: {
            float v;
            do {
                uint32_t bits = random_();
                std::memcpy(&v, &bits, sizeof v);
            } while (!std::isfinite(v) || is_missing(v));
            return v;
        }
        default: return std::uniform_real_distribution<float>(-10.0f, 10.0f)(random_);
        }
    }

    std::mt19937 random_;
};

TEST(TableWriter, RandomTablesReadBack)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomTable(seed).make();
        const TableFormat format = seed % 3 == 0 ? FORMAT_TSV : FORMAT_CSV;
        std::string first, again, data, by_data_file;
        format_table(first, format);

        read_back(first, format);               // table to table
        format_table(again, format);
        ASSERT_EQ(again, first);

        ASSERT_TRUE(format_data_file(data));    // table to data file to table
        ASSERT_EQ(parse_text(data), "");
        format_table(by_data_file, format);
        ASSERT_EQ(by_data_file, first);
    }
}

}  // namespace
