// The MSP reader used by the printing utility.
#include "printer/msp_reader.h"

namespace {

struct MspState : PictureSource::State {
    MspHeader header;
};

bool is_version2(const MspHeader& h) { return h.key1 == MSP2_KEY1 && h.key2 == MSP2_KEY2; }
bool is_version1(const MspHeader& h) { return h.key1 == MSP_KEY1 && h.key2 == MSP_KEY2; }

bool any_file(const uint8_t*, size_t) { return true; }

bool read_header(PictureSource& source)
{
    uint8_t bytes[MSP_HEADER_SIZE];
    if (read_source(source, bytes, MSP_HEADER_SIZE) != MSP_HEADER_SIZE) return false;
    auto state = std::make_unique<MspState>();
    state->header = decode_msp_header(bytes);
    source.width = state->header.width;
    source.height = state->header.height;
    source.row_bytes = msp_source_row_bytes(state->header);
    // Every file that is no PNG or PBM is read as MSP, keys or not, as the
    // MSP keys were never checked; one with neither version's keys is
    // likely no picture, which the user is told.
    if (!is_version1(state->header) && !is_version2(state->header))
        source.doubt = "it is no PNG or PBM picture and carries neither MSP version's key; printing it as MSP";
    source.state = std::move(state);
    return true;
}

// Version 1: the rows as stored, in place in a regular file that holds them
// all (reading them would cost a copy and fresh memory for every page), else
// read in steps as large as the room allows.
bool read_plain_rows(PictureSource& source)
{
    const size_t total = source.height * source.row_bytes;
    source.mapped_bits = map_source(source, total);
    if (source.mapped_bits) {
        source.bits = {};  // the room set aside is not needed
        return true;
    }
    size_t got = source.bits.size();
    while (got < total) {
        size_t step = std::max(source.bits.capacity(), got + 64 * 1024);
        grow_bitmap(source, std::min(step, total));
        size_t n = read_source(source, source.bits.data() + got, source.bits.size() - got);
        got += n;
        if (got < source.bits.size()) {
            source.bits.resize(got);
            return false;
        }
    }
    return true;
}

// Version 2: a map of each row's packed length, then the rows. A packed row is
// runs: a count byte n > 0 and n bytes as they are, or a 0, a count and one
// byte repeated count times.
bool read_packed_rows(PictureSource& source)
{
    const size_t width_bits = source.width % 8;
    const uint8_t paper_tail = width_bits ? uint8_t(0xFFu >> width_bits) : 0;
    std::vector<uint16_t> lengths(source.height);
    for (uint16_t& length : lengths) {
        uint8_t word[2];
        if (read_source(source, word, 2) != 2) return false;
        length = uint16_t(word[0] | word[1] << 8);
    }
    std::vector<uint8_t> packed;
    for (size_t y = 0; y < source.height; ++y) {
        packed.resize(lengths[y]);
        if (read_source(source, packed.data(), packed.size()) != packed.size()) return false;
        const size_t start = source.bits.size();
        grow_bitmap(source, start + source.row_bytes);
        uint8_t* row = source.bits.data() + start;
        size_t out = 0;
        for (size_t i = 0; i < packed.size();) {
            size_t count = packed[i++];
            bool run = count == 0;
            if (run) {
                if (i + 2 > packed.size()) return false;
                count = packed[i++];
            } else if (i + count > packed.size()) {
                return false;
            }
            if (out + count > source.row_bytes) return false;
            for (size_t k = 0; k < count; ++k) row[out + k] = run ? packed[i] : packed[i + k];
            out += count;
            i += run ? 1 : count;
        }
        if (out != source.row_bytes) return false;
        row[source.row_bytes - 1] |= paper_tail;
    }
    return true;
}

bool read_bitmap(PictureSource& source)
{
    const auto& state = static_cast<const MspState&>(*source.state);
    return is_version2(state.header) ? read_packed_rows(source) : read_plain_rows(source);
}

}  // namespace

const PictureFormat MSP_FORMAT = {"MSP", any_file, read_header, read_bitmap};

size_t msp_source_row_bytes(const MspHeader& header)
{
    return is_version2(header) ? (size_t{header.width} + 7) / 8 : msp_row_bytes(header.width);
}
