// Encoding keys for the inner program: an extended key report turned back
// into the bytes a terminal sends without extended reporting.
#pragma once
#include <string>

#include "platform/terminal/key_decode.h"

// The legacy bytes of a key, or an empty text when the key has no legacy
// form (the report is then passed on as it came).
std::string legacy_key_bytes(const ExtendedKey& key);
