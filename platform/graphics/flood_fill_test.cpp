// Tests of the flood fill.
#include "platform/graphics/screen_testing.h"

namespace {

class FloodFillTest : public ScreenTest {};

TEST_F(FloodFillTest, FillsInsideTheBoundaryAndStopsThere)
{
    draw_box_outline(7, MODE_REPLACE, -1, 0, GBox{100, 100, 200, 150}, display_box);
    draw_line_clipped(7, MODE_REPLACE, -1, 0, GBox{100, 100, 200, 150}, display_box);
    // At x = 190 the diagonal is at y = 145, so the seed at y = 110 is below it. Fill and boundary
    // are the same colour here, so painted pixels themselves stop the spread and no stamps are
    // used.
    flood_fill(190, 110, 7, 7);  // the triangle below the diagonal
    EXPECT_EQ(read_dot(150, 101), 7);
    EXPECT_EQ(read_dot(199, 149), 7);
    EXPECT_EQ(read_dot(101, 149), 0);  // beyond the diagonal
    EXPECT_EQ(read_dot(99, 120), 0);   // outside the box
    EXPECT_EQ(read_dot(201, 120), 0);
    EXPECT_EQ(read_dot(150, 99), 0);
    EXPECT_EQ(read_dot(150, 151), 0);
}

TEST_F(FloodFillTest, DiagonalBoundaryDoesNotLeak)
{
    // A closed diamond of one-pixel diagonal lines.
    const GBox sides[] = {{300, 200, 350, 250}, {350, 250, 300, 300}, {300, 300, 250, 250},
                          {250, 250, 300, 200}};
    // Each side goes 50 across and 50 up or down, so neighbouring pixels of a line touch only at
    // their corners. The fill moves only left, right, up and down and cannot slip between them; an
    // 8-connected fill would escape.
    for (const GBox& s : sides)
        draw_line_clipped(7, MODE_REPLACE, -1, 0, s, display_box);
    flood_fill(300, 250, 3, 7);
    EXPECT_EQ(read_dot(300, 250), 3);
    EXPECT_EQ(read_dot(300, 201), 3);
    EXPECT_EQ(read_dot(300, 199), 0);
    EXPECT_EQ(read_dot(0, 0), 0);
    EXPECT_EQ(read_dot(352, 250), 0);
}

TEST_F(FloodFillTest, RegionIsFilledThroughPixelsAlreadyOfTheFillColour)
{
    draw_box_outline(7, MODE_REPLACE, -1, 0, GBox{10, 10, 50, 50}, display_box);
    // A wall of fill colour across the box does not stop the fill.
    draw_line_clipped(4, MODE_REPLACE, -1, 0, GBox{11, 30, 49, 30}, display_box);
    // The wall already has the fill colour but carries no stamp of this fill, so it counts as open
    // and the spread passes through to y = 40. Taking colour 4 as already filled would leave the
    // upper half empty.
    flood_fill(20, 20, 4, 7);
    EXPECT_EQ(read_dot(20, 40), 4);
    EXPECT_EQ(read_dot(49, 49), 4);
    EXPECT_EQ(read_dot(9, 9), 0);
    EXPECT_EQ(read_dot(10, 30), 7);
}

TEST_F(FloodFillTest, NothingWhenTheSeedIsOffScreenOrOfTheBoundaryColour)
{
    draw_box_outline(7, MODE_REPLACE, -1, 0, GBox{10, 10, 50, 50}, display_box);
    auto before = snapshot();
    // One pixel beyond each edge, then the extremes of 16-bit coordinates; the seed must be
    // rejected before any pixel is read.
    for (auto [x, y] : {Pixel{-1, 20}, Pixel{20, -1}, Pixel{640, 20}, Pixel{20, 480},
                        Pixel{-32768, -32768}, Pixel{32767, 32767}})
        flood_fill(x, y, 7, 7);
    // (10, 10) is a corner of the outline and has colour 7, so the fill returns without painting
    // even that pixel.
    flood_fill(10, 10, 5, 7);  // on the boundary itself
    EXPECT_EQ(snapshot(), before);
}

TEST_F(FloodFillTest, WholeScreenFillsEveryPixelUpToTheEdges)
{
    draw_dot(7, MODE_REPLACE, -1, 320, 240);
    flood_fill(0, 0, 2, 7);
    EXPECT_EQ(read_dot(320, 240), 7);
    // Only the single dot of colour 7 may be left out, so 307199 of the 307200 pixels must be 2.
    size_t twos = 0;
    for (uint8_t p : framebuffer.pixels)
        twos += p == 2;
    EXPECT_EQ(twos, framebuffer.pixels.size() - 1);
    // The screen size is unchanged, so the marks of the first fill are still in the stamps. The
    // counter has moved on, so they count as unvisited and every 2 can become 6.
    flood_fill(639, 479, 6, 7);  // again, the stamps reused
    EXPECT_EQ(read_dot(0, 0), 6);
    EXPECT_EQ(read_dot(639, 0), 6);
}

}  // namespace
