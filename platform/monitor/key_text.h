// Typed text to key codes: Unicode characters to code page 437 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The code page 437 byte for a character typed as Unicode, or 0 if it has none.
int cp437_from_unicode(uint32_t code_point);
// The key codes of UTF-8 text (bytes that are not UTF-8 are taken as they are).
std::vector<int> keys_from_utf8(const std::string& text);
