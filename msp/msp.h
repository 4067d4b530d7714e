// The MSP version 1 picture: its 32-byte header and the layout of its rows.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t MSP_HEADER_SIZE = 32;
constexpr uint16_t MSP_KEY1 = 0x6144;  // "Da"
constexpr uint16_t MSP_KEY2 = 0x4D6E;  // "nM"

// Sixteen little-endian 16-bit words, in file order.
struct MspHeader {
    uint16_t key1 = MSP_KEY1;
    uint16_t key2 = MSP_KEY2;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t x_aspect = 1;
    uint16_t y_aspect = 1;
    uint16_t printer_x_aspect = 0;
    uint16_t printer_y_aspect = 0;
    uint16_t printer_width = 0;
    uint16_t printer_height = 0;
    uint16_t x_aspect_correction = 0;
    uint16_t y_aspect_correction = 0;
    uint16_t checksum = 0;
    uint16_t reserved[3] = {0, 0, 0};
};

// Exclusive-or of the twelve words before the checksum.
uint16_t msp_checksum(const MspHeader& header);
// The header the chart program writes for a picture of this size.
MspHeader make_msp_header(uint16_t width, uint16_t height);

void encode_msp_header(const MspHeader& header, uint8_t bytes[MSP_HEADER_SIZE]);
MspHeader decode_msp_header(const uint8_t bytes[MSP_HEADER_SIZE]);

// Bytes stored for one row: the last width mod 8 pixels are not stored.
inline size_t msp_row_bytes(uint16_t width) { return width / 8; }
// Bytes of the whole bitmap that follows the header.
inline size_t msp_bitmap_bytes(const MspHeader& header)
{
    return size_t{header.height} * msp_row_bytes(header.width);
}
// The bit of row byte x / 8 that holds pixel x; set means white (paper).
inline uint8_t msp_pixel_bit(int x) { return uint8_t(0x80u >> (x & 7)); }
