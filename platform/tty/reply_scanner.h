// The one reader of the outer terminal's replies: a table of byte classes
// and states that finds a whole reply at the front of the bytes read (a
// control sequence ESC [ leader params intermediates final, or a string
// ESC _ / ESC P / ESC ] body ended by ESC \ or BEL), tells whether more
// bytes may still make one, and leaves every other byte as a typed key.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class ReplyScan { done, invalid, need_more };

struct TerminalReply {
    char kind = 0;             // '[' for a control sequence, else the string's '_', 'P' or ']'
    char leader = 0;           // '?', '>', '<' or '=' right after ESC [; 0 for none
    std::string params;        // parameter bytes after the leader; a string's body
    std::string intermediates; // bytes 0x20 to 0x2F before the final byte
    char final = 0;            // of a control sequence
};

struct ReplyScanResult {
    ReplyScan outcome = ReplyScan::invalid;
    size_t length = 0; // bytes taken when done
    TerminalReply reply;
};

// Replies longer than this are no replies (what a terminal sends is untrusted).
constexpr size_t longest_reply_params = 64;
constexpr size_t longest_reply_string = 4096;

// Looks at the bytes at the start of a buffer. invalid: they begin no reply
// (the first byte is a key); need_more: they may still become one.
ReplyScanResult scan_reply(const char* bytes, size_t length);

// The numbers of a reply's parameters, split at ';' (a missing one is 0;
// sub-parameters after ':' are left out).
std::vector<int> reply_numbers(std::string_view params);

// Walks bytes: each whole reply goes to take, which returns whether it was
// an answer the caller asked for; the bytes of the others, and every byte
// that begins no reply, are appended to typed. Returns where an unfinished
// reply at the end begins (bytes.size() when there is none).
template <typename Take>
size_t scan_replies(std::string_view bytes, std::string& typed, Take&& take)
{
    size_t i = 0;
    while (i < bytes.size()) {
        ReplyScanResult r = scan_reply(bytes.data() + i, bytes.size() - i);
        if (r.outcome == ReplyScan::need_more)
            return i;
        if (r.outcome == ReplyScan::invalid) {
            typed += bytes[i++];
            continue;
        }
        if (!take(r.reply))
            typed.append(bytes.substr(i, r.length));
        i += r.length;
    }
    return i;
}
