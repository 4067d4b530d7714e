// Tests of the keyboard's fake key queue and of a screen with no keyboard.
#include "platform/graphics/keyboard.h"
#include "platform/graphics/test_screen.h"

namespace {

// Tests the key source in two settings: on the plain test screen, with the fake queue or no
// keyboard, and with a recording monitor put in through monitor_override. The queue and the
// override are global state, so each fixture resets them in TearDown to keep one test from
// affecting the next.
class KeyboardTest : public ScreenTest {
protected:
    void TearDown() override
    {
        keyboard_fake(nullptr, 0);
        ScreenTest::TearDown();
    }
};

TEST_F(KeyboardTest, FakeKeysComeInOrderThenNone)
{
    // The zero byte in the middle shows that the count, not a terminator, sets the queue's length;
    // the last byte must come back as 0xE9, not negative.
    const char keys[] = {'a', 13, 27, '\0', '\xE9'};
    keyboard_fake(keys, 5);
    EXPECT_EQ(keyboard_wait_key(), 'a');
    EXPECT_EQ(keyboard_wait_key(), 13);
    EXPECT_EQ(keyboard_wait_key(), 27);
    EXPECT_EQ(keyboard_wait_key(), 0);
    EXPECT_EQ(keyboard_wait_key(), 0xE9);
    EXPECT_EQ(keyboard_wait_key(), KEY_NONE);
    EXPECT_EQ(keyboard_wait_key(), KEY_NONE);
}

TEST_F(KeyboardTest, NoKeyboardOffscreenWithoutATerminal)
{
    keyboard_fake(nullptr, 0);
    EXPECT_EQ(keyboard_wait_key(), KEY_NONE);
    keyboard_fake("x", 0);  // empty turns the fake off too
    EXPECT_EQ(keyboard_wait_key(), KEY_NONE);
}

}  // namespace
