// Extended key reports turned back into legacy terminal bytes.
#include "platform/terminal/key_encode.h"

#include "platform/dos/cp437.h"

namespace {

// The kitty protocol's keypad keys and the characters they type.
constexpr uint32_t kitty_keypad_first = 57399;
constexpr char kitty_keypad_chars[] = "0123456789./*-+\r=";

// Control characters of the keys that have one besides letters.
struct ControlEntry {
    uint32_t key;
    char byte;
};
constexpr ControlEntry control_table[] = {
    {' ', 0x00}, {'2', 0x00}, {'@', 0x00}, {'3', 0x1B}, {'[', 0x1B}, {'4', 0x1C},
    {'\\', 0x1C}, {'5', 0x1D}, {']', 0x1D}, {'6', 0x1E}, {'^', 0x1E}, {'7', 0x1F},
    {'/', 0x1F}, {'_', 0x1F}, {'8', 0x7F}, {'?', 0x7F}, {127, 0x08},
};

} // namespace

std::string legacy_key_bytes(const ExtendedKey& key)
{
    if (key.event == 3)
        return {};
    int mods = key.modifiers & ~key_lock_bits;
    uint32_t ch = key.code;
    if ((mods & key_shift) && key.shifted)
        ch = key.shifted;
    else if ((mods & key_shift) && ch >= 'a' && ch <= 'z')
        ch = ch - 'a' + 'A';
    if (ch >= kitty_keypad_first && ch < kitty_keypad_first + sizeof kitty_keypad_chars - 1)
        ch = static_cast<uint8_t>(kitty_keypad_chars[ch - kitty_keypad_first]);
    if (ch >= 0xE000 && ch <= 0xF8FF)
        return {}; // other functional keys of the kitty protocol
    std::string out;
    if (mods & key_alt)
        out += '\033';
    if (ch == 9 && (mods & key_shift))
        return out + "\033[Z";
    if (mods & key_ctrl) {
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))
            return out + static_cast<char>(ch & 0x1F);
        for (const ControlEntry& e : control_table)
            if (e.key == ch)
                return out + e.byte;
    }
    append_utf8(out, ch);
    return out;
}
