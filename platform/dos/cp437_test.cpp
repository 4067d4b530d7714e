// Code page 437 to Unicode and back.
#include "platform/dos/cp437.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp437, EveryByteRoundTrips)
{
    for (int b = 1; b < 256; ++b)
        EXPECT_EQ(cp437_byte_of(cp437_glyph(static_cast<uint8_t>(b))), b) << b;
    EXPECT_EQ(cp437_glyph(0xDB), U'\u2588');
    EXPECT_EQ(cp437_glyph(0xC9), U'\u2554');
    EXPECT_EQ(cp437_byte_of(0), 0x20);          // an empty cell reads as a blank
    EXPECT_EQ(cp437_byte_of(U'\u4e2d'), unmapped_cp437);
    EXPECT_GE(unmapped_cp437, 0x80);
}

TEST(Cp437, Utf8)
{
    std::string out;
    for (char32_t c : {U'a', U'\u00e9', U'\u2554', U'\U0001F600'})
        append_utf8(out, c);
    EXPECT_EQ(out, "a\xc3\xa9\xe2\x95\x94\xf0\x9f\x98\x80");
}

} // namespace
