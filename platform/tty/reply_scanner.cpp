// The reply scanner's state table and its loop.
#include "platform/tty/reply_scanner.h"

#include <array>
#include <cstdint>

namespace {

enum ByteClass : uint8_t {
    c0,
    bel,
    cancel,       // CAN, SUB: a sequence broken off
    esc,
    intermediate, // 0x20 to 0x2F
    parameter,    // digits, ':' and ';'
    leader,       // '<', '=', '>', '?'
    final_byte,   // 0x40 to 0x7E but those below
    open_csi,     // '['
    open_string,  // '_', 'P', ']'
    string_end,   // '\\'
    del,
    high,
    class_count
};

enum State : uint8_t { start, escape, csi_start, csi_params, csi_intermediates, string, string_escape, state_count };

enum Action : uint8_t {
    invalid,      // no reply begins here
    to_escape,
    begin_csi,
    begin_string,
    set_leader,
    add_parameter,
    add_intermediate,
    csi_done,
    add_body,
    body_escape,  // ESC in a string: its end, ESC \, should follow
    string_done,
};

constexpr ByteClass class_of(unsigned char c)
{
    if (c == 0x07)
        return bel;
    if (c == 0x18 || c == 0x1A)
        return cancel;
    if (c == 0x1B)
        return esc;
    if (c < 0x20)
        return c0;
    if (c < 0x30)
        return intermediate;
    if (c < 0x3C)
        return parameter;
    if (c < 0x40)
        return leader;
    if (c == '[')
        return open_csi;
    if (c == '_' || c == 'P' || c == ']')
        return open_string;
    if (c == '\\')
        return string_end;
    if (c < 0x7F)
        return final_byte;
    if (c == 0x7F)
        return del;
    return high;
}

constexpr std::array<ByteClass, 256> make_classes()
{
    std::array<ByteClass, 256> classes{};
    for (int c = 0; c < 256; ++c)
        classes[static_cast<size_t>(c)] = class_of(static_cast<unsigned char>(c));
    return classes;
}

constexpr std::array<ByteClass, 256> byte_classes = make_classes();

// What each byte class does in each state. A control or high byte inside a
// control sequence breaks it off (a reply carries none; keys typed
// meanwhile do); a string takes any byte but ESC, BEL, CAN and SUB.
constexpr Action table[state_count][class_count] = {
    // c0 bel cancel esc intermediate parameter leader final open_csi open_string string_end del high
    /*start*/ {invalid, invalid, invalid, to_escape, invalid, invalid, invalid, invalid, invalid, invalid, invalid, invalid, invalid},
    /*escape*/ {invalid, invalid, invalid, invalid, invalid, invalid, invalid, invalid, begin_csi, begin_string, invalid, invalid, invalid},
    /*csi_start*/ {invalid, invalid, invalid, invalid, add_intermediate, add_parameter, set_leader, csi_done, csi_done, csi_done, csi_done, invalid, invalid},
    /*csi_params*/ {invalid, invalid, invalid, invalid, add_intermediate, add_parameter, add_parameter, csi_done, csi_done, csi_done, csi_done, invalid, invalid},
    /*csi_intermediates*/ {invalid, invalid, invalid, invalid, add_intermediate, invalid, invalid, csi_done, csi_done, csi_done, csi_done, invalid, invalid},
    /*string*/ {add_body, string_done, invalid, body_escape, add_body, add_body, add_body, add_body, add_body, add_body, add_body, add_body, add_body},
    /*string_escape*/ {invalid, invalid, invalid, invalid, invalid, invalid, invalid, invalid, invalid, invalid, string_done, invalid, invalid},
};

} // namespace

ReplyScanResult scan_reply(const char* bytes, size_t length)
{
    ReplyScanResult r;
    State state = start;
    for (size_t i = 0; i < length; ++i) {
        char c = bytes[i];
        switch (table[state][byte_classes[static_cast<unsigned char>(c)]]) {
        case invalid:
            r.outcome = ReplyScan::invalid;
            r.reply = {};
            return r;
        case to_escape:
            state = escape;
            break;
        case begin_csi:
            r.reply.kind = c;
            state = csi_start;
            break;
        case begin_string:
            r.reply.kind = c;
            state = string;
            break;
        case set_leader:
            r.reply.leader = c;
            state = csi_params;
            break;
        case add_parameter:
            if (r.reply.params.size() >= longest_reply_params)
                return {};
            r.reply.params += c;
            state = csi_params;
            break;
        case add_intermediate:
            if (r.reply.intermediates.size() >= longest_reply_params)
                return {};
            r.reply.intermediates += c;
            state = csi_intermediates;
            break;
        case csi_done:
            r.reply.final = c;
            r.outcome = ReplyScan::done;
            r.length = i + 1;
            return r;
        case add_body:
            if (r.reply.params.size() >= longest_reply_string)
                return {};
            r.reply.params += c;
            break;
        case body_escape:
            state = string_escape;
            break;
        case string_done:
            r.outcome = ReplyScan::done;
            r.length = i + 1;
            return r;
        }
    }
    r.outcome = length > 0 ? ReplyScan::need_more : ReplyScan::invalid;
    r.reply = {};
    return r;
}

std::vector<int> reply_numbers(std::string_view params)
{
    std::vector<int> out;
    if (params.empty())
        return out;
    int n = 0;
    bool sub = false; // after ':', the sub-parameters of this one are skipped
    for (char c : params) {
        if (c == ';') {
            out.push_back(n);
            n = 0;
            sub = false;
        } else if (c == ':') {
            sub = true;
        } else if (!sub && c >= '0' && c <= '9' && n <= 99999999) {
            n = n * 10 + (c - '0');
        }
    }
    out.push_back(n);
    return out;
}
