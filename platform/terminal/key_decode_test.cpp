// Extended key reports: decoding, the hot key, and the legacy bytes they become.
#include "platform/terminal/key_decode.h"
#include "platform/terminal/key_encode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the path of an extended key report from raw bytes to a decoded key, and from there to the
// hot key decision or to legacy bytes. The tests run tables of literal reports through
// decode_extended_key, and the later two require a finished decode before they go on, since the
// key means nothing otherwise. The modifier number in a report is 1 plus the bits, so a 6 on the
// wire is expected as 5, Shift with Ctrl.
struct DecodeCase {
    const char* bytes;
    KeyDecode outcome;
    size_t length;
    uint32_t code;
    int modifiers;
};

TEST(KeyDecode, Forms)
{
    // The trailing x in the second case shows that length counts the report alone, 11 bytes of 12.
    // Cursor keys, Delete and the paste marker must come out invalid so that they are passed on
    // unchanged.
    const DecodeCase cases[] = {
        {"\033[27;6;77~", KeyDecode::done, 10, 77, key_shift | key_ctrl},
        {"\033[27;6;109~x", KeyDecode::done, 11, 109, key_shift | key_ctrl},
        {"\033[109;6u", KeyDecode::done, 8, 109, key_shift | key_ctrl},
        {"\033[77;6u", KeyDecode::done, 7, 77, key_shift | key_ctrl},
        {"\033[109:77;6u", KeyDecode::done, 11, 109, key_shift | key_ctrl},
        {"\033[109::109;6:1u", KeyDecode::done, 15, 109, key_shift | key_ctrl},
        {"\033[13;2u", KeyDecode::done, 7, 13, key_shift},
        {"\033[27u", KeyDecode::done, 5, 27, 0},
        {"\033[97;5u", KeyDecode::done, 7, 97, key_ctrl},
        {"\033", KeyDecode::need_more, 0, 0, 0},
        {"\033[", KeyDecode::need_more, 0, 0, 0},
        {"\033[27;6;7", KeyDecode::need_more, 0, 0, 0},
        {"\033[A", KeyDecode::invalid, 0, 0, 0},
        {"\033[1;5A", KeyDecode::invalid, 0, 0, 0},
        {"\033[3~", KeyDecode::invalid, 0, 0, 0},
        {"\033[200~", KeyDecode::invalid, 0, 0, 0},
        {"\033OP", KeyDecode::invalid, 0, 0, 0},
        {"a", KeyDecode::invalid, 0, 0, 0},
        {"\033[99999999u", KeyDecode::invalid, 0, 0, 0},
    };
    for (const DecodeCase& c : cases) {
        KeyDecodeResult r = decode_extended_key(c.bytes, std::char_traits<char>::length(c.bytes));
        // Skips the leading ESC, so that a failure message does not send a control sequence to the
        // terminal.
        SCOPED_TRACE(std::string(c.bytes + 1));
        EXPECT_EQ(r.outcome, c.outcome);
        // For the other outcomes the length and key in the table are mere fillers and are not
        // compared.
        if (c.outcome == KeyDecode::done) {
            EXPECT_EQ(r.length, c.length);
            EXPECT_EQ(r.key.code, c.code);
            EXPECT_EQ(r.key.modifiers, c.modifiers);
        }
    }
}

TEST(KeyDecode, HotKeyInEveryForm)
{
    struct HotCase {
        const char* bytes;
        bool in_tmux;
        bool hot;
    };
    // With Caps Lock the number is 1 + 5 + 64 = 70, and the lock bit must not matter. The same
    // Shift-Enter report appears twice, as its meaning depends on tmux alone.
    const HotCase cases[] = {
        {"\033[27;6;77~", false, true},   {"\033[27;6;109~", false, true},
        {"\033[109;6u", false, true},     {"\033[77;6u", false, true},
        {"\033[109:77;6u", false, true},  {"\033[109;70u", false, true}, // with Caps Lock
        {"\033[109;6:3u", false, false},  // release
        {"\033[13;2u", false, false},     {"\033[13;2u", true, true},
        {"\033[109;5u", false, false},    {"\033[109;8u", false, false}, // Ctrl only; Alt too
        {"\033[110;6u", false, false},
    };
    for (const HotCase& c : cases) {
        KeyDecodeResult r = decode_extended_key(c.bytes, std::char_traits<char>::length(c.bytes));
        ASSERT_EQ(r.outcome, KeyDecode::done) << c.bytes + 1;
        EXPECT_EQ(is_hot_key(r.key, c.in_tmux), c.hot) << c.bytes + 1 << " tmux " << c.in_tmux;
    }
}

TEST(KeyEncode, LegacyBytes)
{
    struct EncodeCase {
        const char* report;
        std::string legacy;
    };
    // NUL is built with a count, because a string made from the literal "\0" would end at once and
    // be empty. Modifiers with no legacy form are lost: Ctrl-Shift-A gives the same byte as
    // Ctrl-A, and Ctrl with 1 gives a plain 1. For 97;7 the bits are 6, Alt and Ctrl, so ESC comes
    // before the byte 1.
    const EncodeCase cases[] = {
        {"\033[27;5;97~", "\001"},       {"\033[97;5u", "\001"},
        {"\033[27;6;65~", "\001"},       {"\033[27u", "\033"},
        {"\033[13;2u", "\r"},            {"\033[13;5u", "\r"},
        {"\033[9;2u", "\033[Z"},         {"\033[127;5u", "\b"},
        {"\033[97;3u", "\033a"},         {"\033[97;7u", "\033\001"},
        {"\033[97:65;2u", "A"},          {"\033[97;2u", "A"},
        {"\033[32;5u", std::string(1, '\0')},
        {"\033[50;5u", std::string(1, '\0')},
        {"\033[51;5u", "\033"},          {"\033[56;5u", "\177"},
        {"\033[49;5u", "1"},             {"\033[57400;1u", "1"},
        {"\033[57414u", "\r"},           {"\033[233;5u", "\xc3\xa9"},
        {"\033[57441;2u", ""}, // a modifier key of its own: no legacy form
    };
    for (const EncodeCase& c : cases) {
        KeyDecodeResult r = decode_extended_key(c.report, std::char_traits<char>::length(c.report));
        // An assertion rather than an expectation, so that a report that fails to decode is not
        // encoded from a default key.
        ASSERT_EQ(r.outcome, KeyDecode::done) << c.report + 1;
        EXPECT_EQ(legacy_key_bytes(r.key), c.legacy) << c.report + 1;
    }
}

} // namespace
