// The way of keys from the outer terminal: the hot key taken out, extended
// key reports turned back into legacy bytes (unless the inner program asked
// for them), every other byte passed on as it came.
#pragma once
#include <cstddef>
#include <string>

#include "platform/terminal/hot_key.h"
#include "platform/terminal/key_decode.h"

struct KeyRouter {
    std::string input;       // bytes from the outer terminal not yet routed
    bool inside_tmux = false; // ESC [ 13 ; 2 u is the hot key too
    bool hot_key_live = true; // false once the resident copy was removed
    bool convert = true;      // extended reports become legacy bytes
    HotKey hot_key;
    SecondHotKey second; // for terminals that cannot tell Ctrl+Shift+M from Enter
};

void router_feed(KeyRouter& router, const char* bytes, size_t length);

// Routes the input into out (bytes for the inner program). Returns true when
// it stopped just after a hot key; the bytes after it stay in the input.
bool router_route(KeyRouter& router, std::string& out);

// True when the input ends in bytes that may begin a key report; after a
// short wait without more bytes, router_release passes them on as they are.
bool router_holding(const KeyRouter& router);
void router_release(KeyRouter& router, std::string& out);

// Takes one whole key from the front of the input, as the pop-up waits for
// it: one byte, one escape sequence, one UTF-8 character or one extended
// report. Returns false when no whole key is there yet (or, with force, the
// input is empty: an incomplete sequence is then taken as it is).
bool router_take_key(KeyRouter& router, std::string& key_bytes, bool& hot_key, bool force);

// Length of the escape sequence at the front of bytes (ESC [ ... final,
// ESC O x, ESC x); 0 when more bytes are needed or bytes[0] is not ESC.
size_t escape_sequence_length(const char* bytes, size_t length);
