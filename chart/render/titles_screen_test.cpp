// Rotated text on the screen: the cleared patch and the cut at the screen.
#include "chart/render/titles.h"

#include "chart/render/screen_testing.h"
#include "chart/render/series.h"

namespace {
// Draws text on a fully lit screen and reads the result from the pixels that went dark. dark_after
// does this for single texts, and the bounds of its set give the cleared patch, since glyph pixels
// are lit again. The title tests light the screen themselves and go through draw_titles, which
// adds the step from plot units to pixels.
class RotatedText : public ScreenTest {};

// The unlit pixels of a lit screen after drawing: the patch minus the glyphs.
PixelSet dark_after(int x, int y, int rotation, const char* text)
{
    // Lit afresh on each call, so patches from earlier cases cannot add to the set.
    light_screen();
    draw_rotated_text(x, y, rotation, text);
    PixelSet dark;
    for (int yy = 0; yy < 480; ++yy)
        for (int xx = 0; xx < 640; ++xx)
            if (!lit(xx, yy)) dark.insert({xx, yy});
    return dark;
}
}  // namespace

TEST_F(RotatedText, PatchIsOnePixelLargerThanTheCells)
{
    // Two characters are 16 pixels long and 16 high, so each patch is 17 x 17 with both corners
    // included; 450 and -360 check whole turns, -90 a clockwise one.
    struct Case {
        int rotation;
        GBox patch;
    } cases[] = {
        {0, {100, 200, 116, 216}},
        {90, {84, 200, 100, 216}},
        {180, {84, 184, 100, 200}},
        {270, {100, 184, 116, 200}},
        {450, {84, 200, 100, 216}},
        {-360, {100, 200, 116, 216}},
        {-90, {100, 184, 116, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        const PixelSet dark = dark_after(100, 200, c.rotation, "AB");
        ASSERT_FALSE(dark.empty());
        EXPECT_BOX(bounds(dark), c.patch.x1, c.patch.y1, c.patch.x2, c.patch.y2);
        // Some glyph pixels are lit inside the patch.
        EXPECT_LT(dark.size(), 17u * 17u);
    }
}

TEST_F(RotatedText, CutAtTheScreenOrNothingWhenWhollyOff)
{
    // Uncut, the box would reach 630 + 24 = 654 and 470 + 16 = 486.
    EXPECT_BOX(bounds(dark_after(630, 470, 0, "ABC")), 630, 470, 639, 479);
    EXPECT_TRUE(dark_after(640, 100, 0, "ABC").empty());
    // The box ends at -25 + 24 = -1, one pixel short of the screen; the next case does the same
    // with -17 + 16.
    EXPECT_TRUE(dark_after(-25, 100, 0, "ABC").empty());
    EXPECT_TRUE(dark_after(100, -17, 0, "ABC").empty());
    EXPECT_TRUE(dark_after(100, 100, 0, "").empty());
    EXPECT_TRUE(dark_after(100, 100, 0, nullptr).empty());
}

TEST_F(RotatedText, TitlesPlacedInPlotUnits)
{
    doc.nfloat_titles = 2;
    doc.float_titles = static_cast<FloatTitle*>(std::calloc(2, sizeof(FloatTitle)));
    doc.float_titles[0] = FloatTitle{0, 0, 0, "A"};
    doc.float_titles[1] = FloatTitle{0.5f, 0.3f, 0, "B"};
    // With the fixed titles off, only the two floating ones can darken pixels.
    doc.mainxtitle = doc.ytitle = doc.maintitle = 0;
    light_screen();
    draw_titles();
    // (0, 0) is the bottom-left pixel of the plot area; (0.5, 0.3) its centre.
    EXPECT_FALSE(lit(54, 60));
    // The far corner of the patch for "A": 54 + 8 and 60 + 16.
    EXPECT_FALSE(lit(62, 76));
    EXPECT_TRUE(lit(53, 60));
    EXPECT_TRUE(lit(54, 59));
    EXPECT_FALSE(lit(320, 220));   // 0.5 * 533 + 54 = 320.5; 0.3 * 320 / 0.6 + 60 = 220
    EXPECT_TRUE(lit(319, 220));
    EXPECT_TRUE(lit(320, 219));
    // The switch alone must stop the floating titles, though the array and its count are still
    // set.
    doc.floattitles = 0;
    light_screen();
    draw_titles();
    EXPECT_EQ(lit_pixels().size(), 640u * 480u);
}

TEST_F(RotatedText, FixedTitlesAndAnEmptySecondLine)
{
    std::strcpy(doc.title[0], "Graph");
    std::strcpy(doc.titlev, "");
    doc.mainxtitle = 0;
    y_axis_title = no_text;
    light_screen();
    draw_titles();
    // Only the first title line: at 0.65 * 320 / 0.6 + 60 = 406, x = 107.
    PixelSet unlit;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (!lit(x, y)) unlit.insert({x, y});
    // "Graph" is five cells of 8 wide. A patch for the second line would start at row 385 and
    // stretch these bounds downwards.
    EXPECT_BOX(bounds(unlit), 107, 406, 107 + 40, 406 + 16);
}
