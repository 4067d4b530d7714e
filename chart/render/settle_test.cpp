// Settling a document just read: the file's ranges and increments over the
// computed ones.
#include "chart/render/settle.h"

#include <gtest/gtest.h>

#include <string>

#include "chart/document/document.h"
#include "chart/document/reading_testing.h"
#include "chart/render/series.h"

namespace {

const std::string THREE_COLUMNS = "TITLEG:Regions\nTITLEG:A\nTITLEG:B\nTITLEG:C\n";

// Given ranges replace the computed ones; ranges not given stay as computed.
TEST(Settle, KeepsComputedValuesNotGiven)
{
    const std::string table = THREE_COLUMNS + "1,2,3\n4,5,6\n";
    ASSERT_EQ(parse_text(table), "");
    doc.minx = 11; doc.maxx = 12; doc.miny = 13; doc.maxy = 14; doc.xinc = 15; doc.yinc = 16;
    build_series();
    const float computed_maxx = doc.maxx, computed_miny = doc.miny, computed_xinc = doc.xinc;

    GivenValues given;
    ASSERT_EQ(parse_text(table + "MINX:0\nMAXY:100\nYINC:25\n", &given), "");
    doc.minx = 11; doc.maxx = 12; doc.miny = 13; doc.maxy = 14; doc.xinc = 15; doc.yinc = 16;
    settle_chart(given);
    EXPECT_EQ(doc.minx, 0.0f);
    EXPECT_EQ(doc.maxy, 100.0f);
    EXPECT_EQ(doc.yinc, 25.0f);
    EXPECT_EQ(doc.maxx, computed_maxx);
    EXPECT_EQ(doc.miny, computed_miny);
    EXPECT_EQ(doc.xinc, computed_xinc);
}

}  // namespace
