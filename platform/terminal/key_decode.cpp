// Decoding extended key reports from the outer terminal.
#include "platform/terminal/key_decode.h"

namespace {

// Reads one extended key report from the start of a buffer and decides whether a decoded key is
// the hot key. The decoder gathers numbers into fields and sub-fields until a final byte tells
// which form it has, and answers need_more while the bytes could still become a report. It keeps
// no state, so a caller calls again from the same ESC once more bytes have come. Reports longer
// than this limit are refused, which bounds the wait for an ending.
constexpr size_t longest_report = 48;

} // namespace

KeyDecodeResult decode_extended_key(const char* bytes, size_t length)
{
    KeyDecodeResult result;
    if (length == 0 || bytes[0] != '\033')
        return result;
    if (length == 1)
        return {KeyDecode::need_more, 0, {}};
    if (bytes[1] != '[')
        return result;
    // Parameters: up to three fields separated by ';', each up to three
    // sub-fields separated by ':'.
    uint32_t fields[3][3] = {};
    bool present[3][3] = {};
    int field = 0, sub = 0;
    for (size_t i = 2; i < length; ++i) {
        char c = bytes[i];
        if (i >= longest_report)
            return result;
        if (c >= '0' && c <= '9') {
            if (field < 3 && sub < 3) {
                fields[field][sub] = fields[field][sub] * 10 + static_cast<uint32_t>(c - '0');
                present[field][sub] = true;
                // Checked after each digit, so the next multiplication by ten cannot overflow 32
                // bits; 99999999 is refused at its seventh digit.
                if (fields[field][sub] > 0x10FFFF)
                    return result;
            }
        } else if (c == ':') {
            ++sub;
        } else if (c == ';') {
            ++field;
            sub = 0;
        } else if (c == '~' || c == 'u') {
            // A malformed report can still return invalid with this length set, so length has
            // meaning only together with done.
            result.length = i + 1;
            int mods = present[1][0] ? static_cast<int>(fields[1][0]) : 1;
            if (mods < 1)
                return result;
            if (c == '~') {
                // xterm: CSI 27 ; modifiers ; key ~
                if (field != 2 || fields[0][0] != 27 || !present[2][0] || sub != 0)
                    return result;
                result.key.code = fields[2][0];
            } else {
                if (!present[0][0])
                    return result;
                result.key.code = fields[0][0];
                result.key.shifted = fields[0][1];
                if (present[1][1])
                    result.key.event = static_cast<int>(fields[1][1]);
            }
            result.key.modifiers = mods - 1;
            result.outcome = KeyDecode::done;
            return result;
        } else {
            return result;
        }
    }
    result.outcome = length < longest_report ? KeyDecode::need_more : KeyDecode::invalid;
    return result;
}

bool is_hot_key(const ExtendedKey& key, bool inside_tmux, const HotKey& hot)
{
    if (key.event == 3)
        return false;
    int mods = key.modifiers & ~key_lock_bits;
    // This arithmetic holds only for a lower-case letter: 'm' gives 'M'.
    uint32_t upper = static_cast<uint32_t>(hot.letter - 'a' + 'A');
    if (mods == hot.modifiers && (key.code == static_cast<uint32_t>(hot.letter) || key.code == upper))
        return true;
    // The substitute stands for the default hot key alone; with another letter or other modifiers,
    // Shift-Enter stays an ordinary key.
    return inside_tmux && hot.letter == 'm' && hot.modifiers == (key_shift | key_ctrl) &&
           mods == key_shift && key.code == 13;
}
