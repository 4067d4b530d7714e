// The output scanner's state table and its loop.
#include "platform/terminal/output_scanner.h"

#include <array>
#include <cstring>

namespace {

enum ByteClass : uint8_t { c0, bel, cancel, esc, intermediate, parameter, upper, del, high, class_count };

enum Action : uint8_t {
    stay,           // nothing to do
    to_ground,      // the sequence is cancelled or broken off
    begin_escape,   // ESC: a new sequence starts
    add_intermediate,
    escape_final,   // the final byte of ESC ...: '[' opens CSI, ] P _ ^ X a string
    add_parameter,
    csi_final,
    end_string,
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
    if (c < 0x40)
        return parameter;
    if (c < 0x7F)
        return upper;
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

// What each byte class does in each state, as the terminal's parser does:
// in an escape, C0 controls, DEL and bytes above 0x7F leave it pending; in
// a control sequence C0 controls are carried out on the way and a byte
// above 0x7F breaks it off; a string ends with BEL or ESC.
constexpr Action table[4][class_count] = {
    //          c0     bel         cancel     esc           intermediate      parameter      upper         del   high
    /*ground*/ {stay, stay, stay, begin_escape, stay, stay, stay, stay, stay},
    /*escape*/ {stay, stay, to_ground, begin_escape, add_intermediate, escape_final, escape_final, stay, stay},
    /*csi*/ {stay, stay, to_ground, begin_escape, add_intermediate, add_parameter, csi_final, stay, to_ground},
    /*string*/ {stay, end_string, end_string, begin_escape, stay, stay, stay, stay, stay},
};

bool opens_string(char c)
{
    return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X';
}

} // namespace

void scan_output(OutputScanner& s, const char* bytes, size_t length, const ScanListener& listener)
{
    for (size_t i = 0; i < length; ++i) {
        if (s.state == OutputScanner::ground) {
            const void* found = std::memchr(bytes + i, '\033', length - i);
            if (!found)
                return;
            i = static_cast<size_t>(static_cast<const char*>(found) - bytes);
        }
        char c = bytes[i];
        switch (table[s.state][byte_classes[static_cast<unsigned char>(c)]]) {
        case stay:
            break;
        case to_ground:
        case end_string:
            s.state = OutputScanner::ground;
            break;
        case begin_escape:
            // A new sequence: nothing of the one before is handed to it.
            s.state = OutputScanner::escape;
            s.params.clear();
            s.intermediate = false;
            s.first_intermediate = 0;
            s.separators = 0;
            break;
        case add_intermediate:
            if (!s.intermediate)
                s.first_intermediate = c;
            s.intermediate = true;
            break;
        case escape_final:
            if (c == '[') {
                // Also after an intermediate byte, as the parser may take it.
                s.state = OutputScanner::csi;
                s.intermediate = false;
                s.first_intermediate = 0;
            } else if (!s.intermediate && opens_string(c)) {
                s.state = OutputScanner::string;
            } else {
                s.state = OutputScanner::ground;
                if (listener.sequence)
                    listener.sequence(listener.user, {false, s.params, s.intermediate, s.first_intermediate, c});
            }
            break;
        case add_parameter:
            if (c == ';' || c == ':')
                ++s.separators;
            if (s.separators > most_csi_separators && listener.excess_parameter)
                listener.excess_parameter(listener.user, i);
            if (s.params.size() < longest_sequence_params)
                s.params += c;
            break;
        case csi_final:
            s.state = OutputScanner::ground;
            if (listener.sequence)
                listener.sequence(listener.user, {true, s.params, s.intermediate, s.first_intermediate, c});
            break;
        }
    }
}
