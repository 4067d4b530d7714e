// Tests of the keyboard: the fake key queue, a screen with no keyboard, and
// keys and pictures through a fake monitor.
#include <string>

#include "platform/monitor/keyboard.h"
#include "platform/graphics/monitor.h"
#include "platform/graphics/screen_testing.h"

namespace {

class KeyboardTest : public ScreenTest {
protected:
    void TearDown() override
    {
        // The fake queue is global and would otherwise feed its leftover keys to the next test.
        keyboard_fake(nullptr, 0);
        ScreenTest::TearDown();
    }
};

TEST_F(KeyboardTest, FakeKeysComeInOrderThenNone)
{
    // The zero is a key like the others, which is why the count is passed. 0xE9 must come back as
    // 233, not as a negative char that could be taken for a special code.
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

namespace {

// A monitor that records what is asked of it and gives keys from a list.
struct FakeMonitor {
    // Monitor holds plain function pointers with no object behind them, so the state is static and
    // MonitorTest::SetUp resets it before each test.
    static inline int opens = 0, closes = 0, presents = 0;
    static inline bool refuse = false;
    static inline std::string keys;
    // A refused opening is counted too.
    static bool open(const DisplayMode&, std::string&) { return ++opens, !refuse; }
    static void close() { ++closes; }
    static void present() { ++presents; }
    static int wait_key()
    {
        present();
        if (keys.empty())
            return KEY_NONE;
        int k = static_cast<unsigned char>(keys[0]);
        keys.erase(0, 1);
        return k;
    }
};
const Monitor fake_monitor = {"fake", FakeMonitor::open, FakeMonitor::close, FakeMonitor::present,
                              FakeMonitor::wait_key, true, nullptr};

class MonitorTest : public testing::Test {
protected:
    void SetUp() override
    {
        FakeMonitor::opens = FakeMonitor::closes = FakeMonitor::presents = 0;
        FakeMonitor::refuse = false;
        FakeMonitor::keys = "";
        monitor_override(&fake_monitor);
    }
    void TearDown() override
    {
        // Ends graphics while the fake monitor is still in place, so that what was opened through
        // it is closed through it.
        graphics_term();
        keyboard_fake(nullptr, 0);
        monitor_override(nullptr);
    }
};

TEST_F(MonitorTest, KeysComeFromTheMonitorAfterTheFakeQueueIsOff)
{
    FakeMonitor::keys = "q\r";
    ASSERT_NE(graphics_init(), 0);
    EXPECT_TRUE(graphics_in_window());
    EXPECT_EQ(keyboard_wait_key(), 'q');
    EXPECT_EQ(keyboard_wait_key(), 13);
    EXPECT_EQ(keyboard_wait_key(), KEY_NONE);
    // Two waits that gave keys and one that found none; opening showed nothing.
    EXPECT_EQ(FakeMonitor::presents, 3);  // the picture is shown at every wait
    keyboard_fake("z", 1);
    // The monitor's list is empty by now, so this key can only be from the fake queue.
    EXPECT_EQ(keyboard_wait_key(), 'z');
    EXPECT_EQ(FakeMonitor::presents, 4);  // fake keys show the picture too
    graphics_term();
    // Ending graphics twice must close the monitor just once, as the counts below show.
    graphics_term();
    EXPECT_EQ(FakeMonitor::opens, 1);
    EXPECT_EQ(FakeMonitor::closes, 1);
    EXPECT_FALSE(graphics_in_window());
}

TEST_F(MonitorTest, GraphicsInitFailsWhenTheMonitorCannotOpen)
{
    FakeMonitor::refuse = true;
    EXPECT_EQ(graphics_init(), 0);
    EXPECT_FALSE(graphics_in_window());
    // The refused monitor must not stay current, or this wait would go to it.
    EXPECT_EQ(keyboard_wait_key(), KEY_NONE);
}

}  // namespace
