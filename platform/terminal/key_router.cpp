// Routing keys from the outer terminal to the inner program.
#include "platform/terminal/key_router.h"

#include <cstring>

#include "platform/terminal/key_decode.h"
#include "platform/terminal/key_encode.h"

namespace {

// Holds bytes from the outer terminal in router.input until they can be told apart, then hands
// them on. router_feed adds bytes; router_route streams them to the inner program, while
// router_take_key gives out one key at a time. Both look for the hot keys and turn extended
// reports into legacy bytes when convert is set. An incomplete sequence stays in the input until
// more bytes come, or until router_release or force gives it up.
bool is_either_hot_key(const KeyRouter& router, const ExtendedKey& key)
{
    return router.hot_key_live &&
           (is_hot_key(key, router.inside_tmux, router.hot_key) || is_second_hot_key(router.second, key));
}

// The second hot key's legacy sequences at the front of bytes.
KeyDecode second_key_at(const KeyRouter& router, const char* bytes, size_t length, size_t& taken)
{
    // Answering invalid also means that no bytes are held back for a hot key that is no longer
    // live.
    if (!router.hot_key_live)
        return KeyDecode::invalid;
    return match_second_hot_key(router.second, bytes, length, taken);
}

} // namespace

void router_feed(KeyRouter& router, const char* bytes, size_t length)
{
    router.input.append(bytes, length);
}

bool router_route(KeyRouter& router, std::string& out)
{
    // This refers to the input itself, so pos stays valid only because nothing is erased before
    // the loop ends.
    const std::string& in = router.input;
    size_t pos = 0;
    bool hot = false;
    while (pos < in.size()) {
        const char* esc = static_cast<const char*>(std::memchr(in.data() + pos, '\033', in.size() - pos));
        size_t next = esc ? static_cast<size_t>(esc - in.data()) : in.size();
        out.append(in, pos, next - pos);
        pos = next;
        if (pos == in.size())
            break;
        size_t taken = 0;
        KeyDecode second = second_key_at(router, in.data() + pos, in.size() - pos, taken);
        if (second == KeyDecode::done) {
            pos += taken;
            hot = true;
            break;
        }
        // Leaving with pos on the ESC keeps the whole beginning in the input for the next call.
        if (second == KeyDecode::need_more)
            break;
        KeyDecodeResult r = decode_extended_key(in.data() + pos, in.size() - pos);
        if (r.outcome == KeyDecode::need_more)
            break;
        // Only the ESC is passed here. The rest follows as ordinary bytes, so "\033[A" still
        // arrives unchanged.
        if (r.outcome == KeyDecode::invalid) {
            out += '\033';
            ++pos;
            continue;
        }
        if (is_either_hot_key(router, r.key)) {
            pos += r.length;
            hot = true;
            break;
        }
        std::string legacy = router.convert ? legacy_key_bytes(r.key) : std::string();
        // An empty legacy text has two meanings when converting: a release event (3) is dropped,
        // and a key without a legacy form goes out as its original report. Without convert, each
        // report goes out as it came, releases included.
        if (legacy.empty() && !(router.convert && r.key.event == 3))
            out.append(in, pos, r.length);
        else
            out += legacy;
        pos += r.length;
    }
    // After a hot key the bytes behind it stay in the input, so callers repeat the call until it
    // returns false.
    router.input.erase(0, pos);
    return hot;
}

bool router_holding(const KeyRouter& router)
{
    // This tells of a held sequence only once router_route has returned false; after a hot key the
    // input may still contain whole keys.
    return !router.input.empty();
}

void router_release(KeyRouter& router, std::string& out)
{
    out += router.input;
    router.input.clear();
}

size_t escape_sequence_length(const char* bytes, size_t length)
{
    if (length < 2 || bytes[0] != '\033')
        return 0;
    if (bytes[1] == '[') {
        for (size_t i = 2; i < length; ++i) {
            unsigned char c = static_cast<unsigned char>(bytes[i]);
            // For "\033[1;5D" the final D is at index 5, so the length is 6.
            if (c >= 0x40 && c <= 0x7E)
                return i + 1;
            // The offending byte is not counted and starts the next key: "\033[1\r" gives 3 and
            // leaves the "\r".
            if (c < 0x20 || c > 0x3F)
                return i; // broken sequence: the bytes so far
        }
        return 0;
    }
    if (bytes[1] == 'O')
        return length >= 3 ? 3 : 0;
    return 2;
}

bool router_take_key(KeyRouter& router, std::string& key_bytes, bool& hot_key, bool force)
{
    std::string& in = router.input;
    hot_key = false;
    key_bytes.clear();
    if (in.empty())
        return false;
    size_t length = 1;
    unsigned char first = static_cast<unsigned char>(in[0]);
    size_t taken = 0;
    KeyDecode second = first == 0x1B ? second_key_at(router, in.data(), in.size(), taken) : KeyDecode::invalid;
    if (second == KeyDecode::done) {
        hot_key = true;
        key_bytes.assign(in, 0, taken);
        in.erase(0, taken);
        return true;
    }
    // With force, an unfinished second hot key is treated below like any other key.
    if (second == KeyDecode::need_more && !force)
        return false;
    if (first == 0x1B) {
        KeyDecodeResult r = decode_extended_key(in.data(), in.size());
        if (r.outcome == KeyDecode::done) {
            hot_key = is_either_hot_key(router, r.key);
            if (!hot_key && router.convert) {
                key_bytes = legacy_key_bytes(r.key);
                // A report without legacy bytes falls through and is taken whole in its raw form.
                if (!key_bytes.empty()) {
                    in.erase(0, r.length);
                    return true;
                }
            }
            length = r.length;
        } else if (in.size() >= 2 && in[1] != '[' && in[1] != 'O') {
            // Esc with a key typed quickly after it: Esc, then that key.
            length = 1;
        } else {
            length = escape_sequence_length(in.data(), in.size());
            // Here the entire input is one unfinished sequence, or a lone ESC, so taking all of it
            // with force swallows no later key.
            if (length == 0) {
                if (!force)
                    return false;
                length = in.size();
            }
        }
    } else if (first >= 0xC0) {
        // A UTF-8 character: its continuation bytes belong to the key.
        size_t want = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
        // Stops at the first byte that is not a continuation byte, so 0xC3 followed by "q" gives
        // 0xC3 alone and leaves the "q".
        while (length < want && length < in.size() &&
               (static_cast<unsigned char>(in[length]) & 0xC0) == 0x80)
            ++length;
        // Waits only when the input ended too early; a character broken by another byte is taken
        // short at once.
        if (length < want && length == in.size() && !force)
            return false;
    }
    key_bytes.assign(in, 0, length);
    in.erase(0, length);
    return true;
}
