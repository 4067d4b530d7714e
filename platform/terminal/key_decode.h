// Decoding keys from the outer terminal: the extended forms that xterm's
// modifyOtherKeys (CSI 27 ; m ; k ~) and the kitty keyboard protocol
// (CSI k[:shifted[:base]] ; m[:event] u) produce, and the hot key among them.
#pragma once
#include <cstddef>
#include <cstdint>

enum class KeyDecode { done, invalid, need_more };

// Modifier bits of the extended forms (the form carries 1 + these bits).
constexpr int key_shift = 1, key_alt = 2, key_ctrl = 4, key_super = 8;
constexpr int key_lock_bits = 64 | 128; // Caps Lock, Num Lock

struct ExtendedKey {
    uint32_t code = 0;    // the key's character or functional key number
    uint32_t shifted = 0; // kitty's shifted alternate, 0 when not given
    int modifiers = 0;    // the bits above
    int event = 1;        // kitty event type: 1 press, 2 repeat, 3 release
};

struct KeyDecodeResult {
    KeyDecode outcome = KeyDecode::invalid;
    size_t length = 0; // bytes taken when done
    ExtendedKey key;
};

// Looks at the bytes at the start of a buffer. invalid: they are no
// extended key (pass them on); need_more: they may become one.
KeyDecodeResult decode_extended_key(const char* bytes, size_t length);

// The hot key: a letter with exactly the given modifiers, in the xterm and
// kitty forms (Shift-Ctrl-M by default); inside tmux 3.3, which reports
// Shift-Ctrl-M as Shift-Enter, also ESC [ 13 ; 2 u.
struct HotKey {
    char letter = 'm'; // lower case
    int modifiers = key_shift | key_ctrl;
};
bool is_hot_key(const ExtendedKey& key, bool inside_tmux, const HotKey& hot = HotKey{});
