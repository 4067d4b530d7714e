// The BIOS keyboard ring buffer at its documented offsets.
#include "platform/terminal/bios.h"

#include <gtest/gtest.h>

namespace {

// Checks the ring buffer through its raw offsets as well as through its functions, then the byte
// to key code mapping on its own. Each buffer test resets the buffer first, because the array is
// shared by the whole process.
TEST(KeyboardBuffer, StandardLayoutAndWrapAround)
{
    keyboard_buffer_reset();
    EXPECT_EQ(bda_word(0x80), 0x1E);
    EXPECT_EQ(bda_word(0x82), 0x3E);
    EXPECT_EQ(bda_word(0x1A), 0x1E);
    EXPECT_EQ(bda_word(0x1C), 0x1E);
    EXPECT_EQ(keyboard_buffer_free(), 15);
    // Fill and drain three times over so that head and tail wrap.
    uint16_t next_in = 1, next_out = 1;
    // The first round stores 15 keys and the later ones 10 each, as 5 stay behind every time. That
    // makes 35 keys through 16 slots, so both ends pass the wrap point twice.
    for (int round = 0; round < 3; ++round) {
        while (keyboard_buffer_put(next_in))
            ++next_in;
        EXPECT_EQ(keyboard_buffer_count(), 15);
        EXPECT_EQ(keyboard_buffer_free(), 0);
        for (int i = 0; i < 10; ++i) {
            uint16_t key = 0;
            ASSERT_TRUE(keyboard_buffer_get(key));
            EXPECT_EQ(key, next_out++);
        }
        EXPECT_EQ(keyboard_buffer_count(), 5);
    }
    uint16_t key;
    while (keyboard_buffer_get(key))
        EXPECT_EQ(key, next_out++);
    // Both counters end at 36, so no key was lost, repeated or reordered.
    EXPECT_EQ(next_out, next_in);
    EXPECT_EQ(keyboard_buffer_count(), 0);
}

TEST(KeyboardBuffer, SlotsHoldCharacterThenScanCode)
{
    keyboard_buffer_reset();
    ASSERT_TRUE(keyboard_buffer_put(bios_key_for_byte('\r')));
    EXPECT_EQ(bios_data_area[0x1E], 0x0D);
    EXPECT_EQ(bios_data_area[0x1F], 0x1C);
    EXPECT_EQ(bda_word(0x1C), 0x20);
}

TEST(BiosKeys, CodesOfTerminalBytes)
{
    EXPECT_EQ(bios_key_for_byte(0x1B), 0x011B);
    EXPECT_EQ(bios_key_for_byte('\r'), 0x1C0D);
    EXPECT_EQ(bios_key_for_byte('m'), 0x326D);
    EXPECT_EQ(bios_key_for_byte('M'), 0x324D);
    // Ctrl+M is the same byte as Enter, so it gets Enter's scan code and not that of the letter.
    EXPECT_EQ(bios_key_for_byte(0x0D & 0x1F), 0x1C0D);
    EXPECT_EQ(bios_key_for_byte(0x01), 0x1E01);
    EXPECT_EQ(bios_key_for_byte(0xE9), 0x00E9);
}

} // namespace
