// The chart document: its start values and its own operations.
#include "chart/document/document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Checks the defaults a reset leaves in doc, the byte sizes of two records and the toggle rule.
TEST(Document, StartValues)
{
    reset_document();
    EXPECT_EQ(doc.layout, LAYOUT_NOT_SET);
    EXPECT_EQ(doc.chart_kind, KIND_NOT_SET);
    EXPECT_EQ(doc.keypos, 2);
    EXPECT_EQ(doc.key, 1);
    EXPECT_EQ(doc.xscale, 0);
    EXPECT_EQ(doc.table.nrows, 0);
    EXPECT_STREQ(doc.title[0], "");
    EXPECT_EQ(sizeof(FloatTitle), 92u);
    EXPECT_EQ(sizeof(XyPair), 8u);
}

TEST(Document, Toggle)
{
    EXPECT_EQ(toggled(0), 1);
    EXPECT_EQ(toggled(1), 0);
    // Nonzero values other than 1 also switch off, so 7 gives 0.
    EXPECT_EQ(toggled(7), 0);
}

// The table's own operations: a short row filled with missing values, row
// titles kept for the first 100 rows only, and the limits refused with
// nothing added.
TEST(Document, ColumnsAndRows)
{
    reset_document();
    const float none[1] = {};
    EXPECT_FALSE(append_row(none, 0, "no columns"));
    for (int c = 0; c < MAX_COLUMNS; ++c) ASSERT_TRUE(append_column(c == 0 ? nullptr : "c"));
    EXPECT_FALSE(append_column("one too many"));
    EXPECT_EQ(doc.table.ncols, MAX_COLUMNS);
    EXPECT_EQ(doc.table.column_titles[0], nullptr);

    const float values[] = {1, 2};
    const std::string long_title(90, 't');
    for (int r = 0; r < MAX_ROWS; ++r) ASSERT_TRUE(append_row(values, 2, r % 2 ? long_title.c_str() : nullptr));
    EXPECT_FALSE(append_row(values, 2, "one too many"));
    EXPECT_EQ(doc.table.nrows, MAX_ROWS);
    EXPECT_EQ(doc.table.rows[0][1], 2.0f);
    EXPECT_TRUE(is_missing(doc.table.rows[0][2]));
    EXPECT_TRUE(is_missing(doc.table.rows[MAX_ROWS - 1][MAX_COLUMNS - 1]));
    EXPECT_EQ(doc.table.row_titles[0], nullptr);
    EXPECT_EQ(std::string(doc.table.row_titles[1]), long_title.substr(0, TITLE_CHARS));
    clear_title(doc.table.row_titles[1]);
    EXPECT_EQ(doc.table.row_titles[1], nullptr);
    reset_document();
}

TEST(Document, FloatTitlesAndPairs)
{
    reset_document();
    for (const char* text : {"one", "two", "three"}) {
        FloatTitle t{};
        std::strcpy(t.text, text);
        ASSERT_TRUE(add_float_title(t));
    }
    remove_float_title(1);
    ASSERT_EQ(doc.nfloat_titles, 2);
    EXPECT_STREQ(doc.float_titles[1].text, "three");
    remove_float_title(5);                       // none such: nothing changes
    EXPECT_EQ(doc.nfloat_titles, 2);

    doc.layout = LAYOUT_GR;
    give_default_xy_pair();                      // only the XY layout takes one
    EXPECT_EQ(doc.npairs, 0);
    doc.layout = LAYOUT_XY;
    give_default_xy_pair();
    give_default_xy_pair();
    ASSERT_EQ(doc.npairs, 1);
    EXPECT_EQ(doc.xy_pairs[0].xcol, 0);
    EXPECT_EQ(doc.xy_pairs[0].ycol, 1);
    EXPECT_EQ(doc.xy_pairs[0].z, -1.0f);
    clear_xy_pairs();
    EXPECT_EQ(doc.npairs, 0);
    reset_document();
}
