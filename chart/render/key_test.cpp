// Key construction: texts, entry counts, widths and placement.
#include "chart/render/key.h"

#include <gtest/gtest.h>

#include <string>

#include "chart/render/render_testing.h"
#include "chart/render/series.h"

namespace {
class Key : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_vga_geometry();
        key_col = 10;
        key_row = 15;
    }
    void TearDown() override { free_series_list(); reset_document(); }
};
}  // namespace

TEST_F(Key, TextsByLayout)
{
    struct Case {
        int16_t layout;
        std::string text;
        int count, width;
    } cases[] = {
        {LAYOUT_GRC, "    Fruit\n    apples\n\n    \n\n     \n\n    ", 3, 6 + 8},
        {LAYOUT_GCR, "    Years\n    R0\n\n    R1\n\n    ", 2, 6 + 5},
        {LAYOUT_GR, "No key ", 0, 8},
        {LAYOUT_GC, "No key ", 0, 8},
    };
    for (const auto& c : cases) {
        fill_table({"  apples", "", nullptr}, {{1, 2, 3}, {4, 5, 6}});
        std::strcpy(doc.titleg, " Fruit");
        std::strcpy(doc.titlec, "Years");
        doc.layout = c.layout;
        build_key();
        SCOPED_TRACE(layout_names[c.layout]);
        EXPECT_EQ(std::string(key_text), c.text);
        EXPECT_EQ(key_count, c.count);
        EXPECT_EQ(key_window.width, c.width);
        EXPECT_EQ(key_window.height, 2 * c.count + 1);
        EXPECT_EQ(key_window.save_under, 0);
        EXPECT_EQ(key_window.text, key_text);
    }
}

TEST_F(Key, XyPairsNameYAgainstX)
{
    fill_table({"time", " speed", nullptr}, {{1, 2, 3}});
    set_pairs({{0, 1, -1.0f}});
    build_key();
    EXPECT_STREQ(key_text, "No key ");
    EXPECT_EQ(key_count, 0);

    set_pairs({{0, 1, -1.0f}, {0, 2, -1.0f}, {9, 1, -1.0f}});
    build_key();
    EXPECT_STREQ(key_text, " \n    speed v. time\n\n      v. time\n\n    speed v.  \n\n    ");
    EXPECT_EQ(key_count, 3);
    EXPECT_EQ(key_window.width, 11 + 10);
}

TEST_F(Key, GroupedByRowNamesOnlyTheFirstHundredRows)
{
    std::vector<std::vector<float>> rows(130, std::vector<float>{1});
    fill_table({"a"}, rows);
    doc.layout = LAYOUT_GCR;
    build_key();
    EXPECT_EQ(key_count, 130);
    EXPECT_EQ(key_window.height, 261);
    const std::string text = key_text;
    EXPECT_NE(text.find("R99\n"), std::string::npos);
    EXPECT_EQ(text.find("R100"), std::string::npos);
}

TEST_F(Key, PlacementByKeypos)
{
    // Three entries, width 6 + 5 = 11; plot box 54,60,586,379; cells 8 x 16.
    struct Case {
        int keypos, col, row;
    } cases[] = {
        {1, 10, 16},   // 54/8 + 4 = 10.75; 379/16 - 7 = 16.69
        {2, 58, 16},   // 586/8 - 11 - 4 = 58.25
        {3, 10, 2},    // 60/16 - 1 = 2.75
        {4, 58, 2},
        {5, 33, 10},   // (32.4 + 234.4)/8 = 33.35; (18 + 265.3)/16 - 7 = 10.7
        {7, 10, 15},   // unknown: where it was
        {0, 10, 15},
    };
    for (const auto& c : cases) {
        fill_table({"ab", "cd", "efghi"}, {{1, 2, 3}});
        doc.keypos = static_cast<int16_t>(c.keypos);
        key_col = 10;
        key_row = 15;
        build_key();
        SCOPED_TRACE(c.keypos);
        EXPECT_EQ(key_col, c.col);
        EXPECT_EQ(key_row, c.row);
        EXPECT_EQ(key_window.col, c.col);
    }
}
