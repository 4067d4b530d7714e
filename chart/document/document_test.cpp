// Start values of the chart document.
#include "chart/document/document.h"

#include <gtest/gtest.h>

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
