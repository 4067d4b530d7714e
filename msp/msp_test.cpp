// The MSP header's byte layout and checksum.
#include "msp/msp.h"

#include <gtest/gtest.h>

#include <cstring>

// Checks the header against bytes written out by hand, the checksum against sums spelled out word
// by word, and decoding by a round trip through encoding. The row tests then cover widths that are
// not multiples of 8.
TEST(MspHeader, ChartProgramHeaderStartsWithKeyAndHasChecksum)
{
    uint8_t bytes[MSP_HEADER_SIZE];
    encode_msp_header(make_msp_header(720, 348), bytes);
    EXPECT_EQ(0, std::memcmp(bytes, "DanM", 4));
    // 720 is 0x02D0 and 348 is 0x015C, low byte first; the keys and sizes then give the checksum
    // 0x2FA6, stored as A6 2F.
    const uint8_t expected[MSP_HEADER_SIZE] = {
        'D', 'a', 'n', 'M', 0xD0, 0x02, 0x5C, 0x01, 1, 0, 1, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0xA6, 0x2F, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(bytes, expected, MSP_HEADER_SIZE));
}

TEST(MspHeader, ChecksumIsXorOfAllTwelveWords)
{
    MspHeader h = make_msp_header(640, 200);
    // The two aspect words are both 1 and cancel out, so they are left out here.
    EXPECT_EQ(uint16_t(MSP_KEY1 ^ MSP_KEY2 ^ 640 ^ 200), h.checksum);
    h.printer_width = 0x1234;
    h.y_aspect_correction = 0x8001;
    EXPECT_EQ(uint16_t(MSP_KEY1 ^ MSP_KEY2 ^ 640 ^ 200 ^ 1 ^ 1 ^ 0x1234 ^ 0x8001),
              msp_checksum(h));
}

TEST(MspHeader, DecodeIsTheInverseOfEncode)
{
    uint8_t bytes[MSP_HEADER_SIZE];
    // 37 is odd, so all 32 bytes differ and a swapped pair would show.
    for (int i = 0; i < int(MSP_HEADER_SIZE); ++i) bytes[i] = uint8_t(i * 37 + 5);
    uint8_t again[MSP_HEADER_SIZE];
    encode_msp_header(decode_msp_header(bytes), again);
    EXPECT_EQ(0, std::memcmp(bytes, again, MSP_HEADER_SIZE));
    MspHeader h = decode_msp_header(bytes);
    EXPECT_EQ(uint16_t(bytes[4] | bytes[5] << 8), h.width);
    EXPECT_EQ(uint16_t(bytes[6] | bytes[7] << 8), h.height);
}

TEST(MspRows, RowBytesDropTheLastPartialByte)
{
    EXPECT_EQ(80u, msp_row_bytes(640));
    EXPECT_EQ(128u, msp_row_bytes(1024));
    EXPECT_EQ(0u, msp_row_bytes(7));
    EXPECT_EQ(1u, msp_row_bytes(15));
    EXPECT_EQ(16000u, msp_bitmap_bytes(make_msp_header(640, 200)));
    EXPECT_EQ(size_t{65535} * 8191, msp_bitmap_bytes(make_msp_header(65535, 65535)));
    EXPECT_EQ(0x80, msp_pixel_bit(8));
    EXPECT_EQ(0x01, msp_pixel_bit(15));
}
