// Point markers: the strokes of every shape and the clip rule.
#include "chart/render/markers.h"

#include "chart/render/screen_testing.h"

namespace {
class Markers : public ScreenTest {};

PixelSet marker(int type, int x = 100, int y = 100)
{
    clear_screen();
    draw_marker(x, y, type);
    return lit_pixels();
}
}  // namespace

TEST_F(Markers, ShapesByType)
{
    // Cells of 8 x 16: a = 2, b = q = 4, half width 4, half height 8.
    struct Case {
        int type;
        GBox box;
        size_t count;   // 0: not checked
    } cases[] = {
        {3, {98, 96, 102, 104}, 13},    // plus: 5 across, 9 up, one shared
        {4, {98, 96, 102, 104}, 0},     // cross
        {5, {98, 96, 102, 104}, 24},    // square: two 5-pixel and two 9-pixel sides
        {6, {96, 96, 104, 104}, 16},    // diamond: four 5-pixel strokes
        {7, {96, 96, 104, 104}, 0},     // triangle, point down
        {8, {96, 96, 104, 104}, 0},     // triangle, point up
        {9, {96, 96, 104, 104}, 0},     // ellipse, radii 4 and 4
        {10, {96, 96, 104, 104}, 0},    // star
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const PixelSet p = marker(c.type);
        ASSERT_FALSE(p.empty());
        EXPECT_BOX(bounds(p), c.box.x1, c.box.y1, c.box.x2, c.box.y2);
        if (c.count) {
            EXPECT_EQ(p.size(), c.count);
        }
    }
}

TEST_F(Markers, StrokeEnds)
{
    const PixelSet cross = marker(4);
    for (auto pt : {std::pair{98, 96}, {102, 104}, {98, 104}, {102, 96}, {100, 100}}) EXPECT_TRUE(cross.count(pt));
    const PixelSet down = marker(7);
    for (auto pt : {std::pair{100, 96}, {96, 104}, {104, 104}}) EXPECT_TRUE(down.count(pt));
    EXPECT_FALSE(down.count({100, 104 - 1}));
    const PixelSet up = marker(8);
    for (auto pt : {std::pair{100, 104}, {96, 96}, {104, 96}}) EXPECT_TRUE(up.count(pt));
    const PixelSet ellipse = marker(9);
    for (auto pt : {std::pair{96, 100}, {104, 100}, {100, 96}, {100, 104}}) EXPECT_TRUE(ellipse.count(pt));
    EXPECT_FALSE(ellipse.count({100, 100}));
}

TEST_F(Markers, StarIsBothTriangles)
{
    PixelSet both = marker(7);
    const PixelSet up = marker(8);
    both.insert(up.begin(), up.end());
    EXPECT_EQ(marker(10), both);
}

TEST_F(Markers, TypesRepeatEveryEight)
{
    EXPECT_EQ(marker(2), marker(3));
    for (int t = 3; t <= 10; ++t) EXPECT_EQ(marker(t), marker(t + 8)) << t;
    const PixelSet dot = marker(1);
    EXPECT_EQ(dot, (PixelSet{{100, 100}, {101, 100}, {100, 101}, {101, 101}}));
    for (int t : {0, -1, -2, -11}) EXPECT_TRUE(marker(t).empty()) << t;
    // The remainder of -8 is 0: a plus.
    EXPECT_EQ(marker(-5), marker(3));
}

TEST_F(Markers, CentreOutsideTheClipBoxDrawsNothing)
{
    // clip_box is 46, 44, 594, 395.
    EXPECT_TRUE(marker(3, 595, 200).empty());
    EXPECT_TRUE(marker(3, 45, 200).empty());
    EXPECT_TRUE(marker(3, 200, 396).empty());
    EXPECT_TRUE(marker(3, 200, 43).empty());
    // On the edge it is drawn, and cut at the clip box.
    const PixelSet edge = marker(3, 594, 200);
    EXPECT_FALSE(edge.empty());
    EXPECT_LE(bounds(edge).x2, 594);
}
