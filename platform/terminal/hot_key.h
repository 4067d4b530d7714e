// The second hot key: a key that every terminal sends as a sequence of its
// own, named as `xdotool key` names it (F12, ctrl+alt+c), and the bytes it
// arrives as in each reporting mode.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/key_decode.h"

struct SecondHotKey {
    std::string name;                   // as the help shows it: "F12", "Ctrl-Alt-C"
    std::vector<std::string> sequences; // the legacy forms, each starting with ESC
    uint32_t code = 0;                  // extended forms: the letter or digit; 0 for none
    int modifiers = 0;                  // key_shift, key_alt, key_ctrl bits
};

constexpr const char* default_second_hot_key = "F12";

// Reads "F1" to "F12" with any of shift, ctrl, alt, or a letter or digit
// with alt (and ctrl, shift), joined by '+', in any case. False with a
// reason when the text names no key that can serve.
bool parse_hot_key_name(const std::string& text, SecondHotKey& key, std::string& reason);

// Looks for one of the key's sequences at the start of bytes: done (taken
// set), need_more (the bytes begin one), invalid (none).
KeyDecode match_second_hot_key(const SecondHotKey& key, const char* bytes, size_t length, size_t& taken);

// True for the key's extended forms (modifyOtherKeys, kitty).
bool is_second_hot_key(const SecondHotKey& key, const ExtendedKey& extended);
