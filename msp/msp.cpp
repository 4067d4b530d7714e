// Encoding and decoding of the MSP header's little-endian words.
#include "msp/msp.h"

namespace {

// Flattens a header into sixteen words and moves them to and from bytes with shifts, so the result
// does not depend on the machine's byte order. The checksum and the encoder share to_words, whose
// list fixes the order of the file; decode_msp_header repeats that order by hand, so a change to
// one must be made in the other. Neither direction looks at the keys or verifies the checksum.
constexpr int WORDS = 16;

void to_words(const MspHeader& h, uint16_t w[WORDS])
{
    const uint16_t fields[WORDS] = {
        h.key1, h.key2, h.width, h.height, h.x_aspect, h.y_aspect,
        h.printer_x_aspect, h.printer_y_aspect, h.printer_width, h.printer_height,
        h.x_aspect_correction, h.y_aspect_correction, h.checksum,
        h.reserved[0], h.reserved[1], h.reserved[2]};
    for (int i = 0; i < WORDS; ++i) w[i] = fields[i];
}

}  // namespace

uint16_t msp_checksum(const MspHeader& header)
{
    uint16_t w[WORDS];
    to_words(header, w);
    uint16_t sum = 0;
    // Stops before word 12, so an old checksum in the header cannot affect the sum.
    for (int i = 0; i < 12; ++i) sum ^= w[i];
    return sum;
}

MspHeader make_msp_header(uint16_t width, uint16_t height)
{
    MspHeader header;
    header.width = width;
    header.height = height;
    // Comes after both sizes are set, because they are part of the sum.
    header.checksum = msp_checksum(header);
    return header;
}

void encode_msp_header(const MspHeader& header, uint8_t bytes[MSP_HEADER_SIZE])
{
    uint16_t w[WORDS];
    to_words(header, w);
    for (int i = 0; i < WORDS; ++i) {
        bytes[2 * i] = uint8_t(w[i] & 0xFF);
        bytes[2 * i + 1] = uint8_t(w[i] >> 8);
    }
}

MspHeader decode_msp_header(const uint8_t bytes[MSP_HEADER_SIZE])
{
    uint16_t w[WORDS];
    for (int i = 0; i < WORDS; ++i) w[i] = uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    MspHeader h;
    h.key1 = w[0];
    h.key2 = w[1];
    h.width = w[2];
    h.height = w[3];
    h.x_aspect = w[4];
    h.y_aspect = w[5];
    h.printer_x_aspect = w[6];
    h.printer_y_aspect = w[7];
    h.printer_width = w[8];
    h.printer_height = w[9];
    h.x_aspect_correction = w[10];
    h.y_aspect_correction = w[11];
    h.checksum = w[12];
    h.reserved[0] = w[13];
    h.reserved[1] = w[14];
    h.reserved[2] = w[15];
    return h;
}
