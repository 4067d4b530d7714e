// Tests of saving and restoring boxes of pixels.
#include "platform/graphics/screen_testing.h"

namespace {

class SaveBoxTest : public ScreenTest {};

TEST_F(SaveBoxTest, RestoreGivesBackTheSamePixels)
{
    // Crossing lines in changing colours make pixels put back in the wrong place show up in the
    // comparison.
    for (int x = 0; x < 640; x += 3)
        draw_line_clipped(x % 16, MODE_REPLACE, -1, 0, GBox{int16_t(x), 0, int16_t(639 - x), 479},
                          display_box);
    auto before = snapshot();
    // Cut to the screen, the second box saves rows of 21 pixels (columns 0 to 20), not 71.
    const GBox boxes[] = {{100, 100, 300, 200}, {-50, -50, 20, 30}, {600, 400, 900, 900},
                          {0, 0, 639, 479}, {5, 5, 5, 5}};
    for (const GBox& b : boxes) {
        SavedBox* saved = fg_save(b);
        ASSERT_NE(saved, nullptr);
        // Both drawings are limited to b, so the saved pixels are enough to undo them.
        fill_box(9, MODE_REPLACE, -1, b);
        draw_string(7, MODE_REPLACE, -1, 0, b.x1, b.y1, "overdrawn", b);
        restore_box(saved);
        EXPECT_EQ(snapshot(), before) << b.x1 << "," << b.y1;
    }
}

TEST_F(SaveBoxTest, BoxesOffTheScreenSaveNothingButGiveAHandle)
{
    auto before = snapshot();
    // The cut leaves x from 0 to -1, which is empty, so the handle holds no pixels.
    SavedBox* saved = fg_save(GBox{-32768, -32768, -1, -1});
    ASSERT_NE(saved, nullptr);
    restore_box(saved);
    saved = fg_save(GBox{30, 30, 10, 10});  // inverted
    ASSERT_NE(saved, nullptr);
    restore_box(saved);
    restore_box(nullptr);
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
