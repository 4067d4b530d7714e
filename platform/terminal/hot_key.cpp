// The second hot key: its name read, its sequences built, and matched.
#include "platform/terminal/hot_key.h"

#include <cctype>
#include <cstring>

namespace {

// Turns the name of a hot key into the byte sequences and the key code it can arrive as, and
// recognises it in input. parse_hot_key_name fills a SecondHotKey; match_second_hot_key then
// compares raw bytes with its sequences, while is_second_hot_key compares a report already decoded
// into code and modifiers. Apart from that, find_terminal works out the kind of terminal, and
// why_hot_key_cannot_arrive uses it to tell whether the key would get through. A code of 0 marks a
// function key throughout. Nothing is kept between calls.
struct ModifierName {
    const char* name;
    int bit;
};

// Names must be in lower case here, as the text is lowered before the search. Two names may share
// a bit, so "control+alt+c" and "ctrl+meta+c" give the same key.
constexpr ModifierName modifier_names[] = {
    {"shift", key_shift}, {"ctrl", key_ctrl}, {"control", key_ctrl}, {"alt", key_alt}, {"meta", key_alt},
};

// The number in CSI n ~ of F5 to F12; F1 to F4 use SS3 P to S instead.
constexpr int function_key_numbers[13] = {0, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};

std::string lower(std::string text)
{
    // The cast matters: std::tolower is undefined for the negative values a plain char can hold.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The modifiers come out in one fixed order however they were typed: "alt+ctrl+c" is shown as
// "Ctrl-Alt-C".
std::string shown_name(int modifiers, const std::string& key)
{
    std::string name;
    if (modifiers & key_shift)
        name += "Shift-";
    if (modifiers & key_ctrl)
        name += "Ctrl-";
    if (modifiers & key_alt)
        name += "Alt-";
    return name + key;
}

// Expects a number from 1 to 12, which the caller has checked; it indexes the table of numbers
// directly.
void function_key_sequences(int number, int modifiers, std::vector<std::string>& out)
{
    // The terminal's modifier parameter is one more than the sum of shift 1, alt 2 and ctrl 4, so
    // the key bits must have these values. Ctrl-F5 then becomes ESC [ 15 ; 5 ~.
    std::string m = std::to_string(1 + modifiers);
    if (number <= 4) {
        // F1 to F4 end in P, Q, R and S: for F3, 'P' + 3 - 1 is 'R'.
        char final = static_cast<char>('P' + number - 1);
        if (modifiers == 0) {
            // Without modifiers terminals differ, so each form is stored and any of them matches;
            // F1 may come as ESC O P, ESC [ 11 ~ or ESC [ P.
            out.push_back(std::string("\033O") + final);
            out.push_back("\033[" + std::to_string(function_key_numbers[number]) + "~");
            out.push_back(std::string("\033[") + final); // kitty
        } else {
            out.push_back("\033[1;" + m + final);
        }
        return;
    }
    std::string n = std::to_string(function_key_numbers[number]);
    out.push_back(modifiers == 0 ? "\033[" + n + "~" : "\033[" + n + ";" + m + "~");
}

// Alt sends ESC before the character; Ctrl makes letters control bytes.
void character_sequences(char c, int modifiers, std::vector<std::string>& out)
{
    // Shift changes letters only; what it makes of a digit depends on the keyboard layout, so the
    // digit stays as it is.
    char typed = (modifiers & key_shift) && std::isalpha(static_cast<unsigned char>(c))
                     ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                     : c;
    if (!(modifiers & key_ctrl)) {
        out.push_back(std::string("\033") + typed);
        return;
    }
    if (std::isalpha(static_cast<unsigned char>(c))) {
        // The low five bits of a letter are its control byte: 'c' is 0x63 and gives 0x03. Upper
        // and lower case give the same byte, so Shift makes no difference here.
        out.push_back(std::string("\033") + static_cast<char>(c & 0x1F));
        return;
    }
    // Ctrl with a digit: what xterm makes of 2 to 8, else the digit itself.
    static const char control_digits[] = {'0', '1', 0, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x7F, '9'};
    // Only digits get this far, as the caller admits letters and digits alone, so the index stays
    // within 0 to 9.
    char control = control_digits[c - '0'];
    // Digit 3 would give ESC ESC, which is also what the Escape key pressed twice sends, so only
    // its plain form is kept. Digit 2 gives a NUL byte, which std::string holds like any other.
    if (control != c && control != 0x1B)
        out.push_back(std::string("\033") + control);
    out.push_back(std::string("\033") + c);
}

} // namespace

// Takes modifiers off the front up to each '+', then reads what is left as a function key or a
// single character. "Ctrl+Alt+C" leaves "c" and gives the sequence ESC 0x03, the code 'c' and the
// name "Ctrl-Alt-C". The key is reset first, so after a failure it holds no sequences and matches
// nothing.
bool parse_hot_key_name(const std::string& text, SecondHotKey& key, std::string& reason)
{
    key = SecondHotKey{};
    std::string rest = lower(text);
    int modifiers = 0;
    for (;;) {
        size_t plus = rest.find('+');
        // A '+' at the very end does not split: "alt+" stays whole and is refused below as a key
        // name. A leading '+' leaves an empty modifier, which is refused as well.
        if (plus == std::string::npos || plus + 1 == rest.size())
            break;
        std::string part = rest.substr(0, plus);
        bool known = false;
        for (const ModifierName& m : modifier_names)
            if (part == m.name) {
                modifiers |= m.bit;
                known = true;
            }
        if (!known) {
            reason = "\"" + part + "\" is no modifier (shift, ctrl, alt)";
            return false;
        }
        rest.erase(0, plus + 1);
    }
    // A lone "f" is the letter, hence at least two characters. At most three keeps the number to
    // two digits, so std::stoi cannot overflow.
    if (rest.size() >= 2 && rest[0] == 'f' && rest.find_first_not_of("0123456789", 1) == std::string::npos &&
        rest.size() <= 3) {
        int number = std::stoi(rest.substr(1));
        if (number < 1 || number > 12) {
            reason = "function keys F1 to F12 only";
            return false;
        }
        function_key_sequences(number, modifiers, key.sequences);
        // In two steps: GCC 12 at -O3 takes "F" + std::to_string(...) for an
        // overlapping copy (-Wrestrict).
        std::string function_key = "F";
        // Built from the number and not from the text, so "f05" is shown as "F5".
        function_key += std::to_string(number);
        key.name = shown_name(modifiers, function_key);
        key.modifiers = modifiers;
        return true;
    }
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
        if (!(modifiers & key_alt)) {
            reason = "a letter or digit needs alt (and may add ctrl), or it would be taken from what is typed";
            return false;
        }
        char c = rest[0];
        character_sequences(c, modifiers, key.sequences);
        // The code is the lower-case character; is_second_hot_key also accepts its upper case.
        key.code = static_cast<uint32_t>(c);
        key.modifiers = modifiers;
        key.name = shown_name(modifiers, std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c)))));
        return true;
    }
    reason = "\"" + rest + "\" is no key name (F1 to F12, or a letter or digit with alt)";
    return false;
}

// A whole sequence wins at once; need_more is answered only when all the bytes so far begin a
// longer one. For F5, ESC [ 1 needs more, while ESC [ 1 7 is invalid. No bytes at all also need
// more, provided the key has sequences. taken is set only for done.
KeyDecode match_second_hot_key(const SecondHotKey& key, const char* bytes, size_t length, size_t& taken)
{
    KeyDecode outcome = KeyDecode::invalid;
    for (const std::string& s : key.sequences) {
        if (length >= s.size() && s.compare(0, s.size(), bytes, s.size()) == 0) {
            taken = s.size();
            return KeyDecode::done;
        }
        if (length < s.size() && s.compare(0, length, bytes, length) == 0)
            outcome = KeyDecode::need_more;
    }
    return outcome;
}

bool is_second_hot_key(const SecondHotKey& key, const ExtendedKey& extended)
{
    // Function keys have no code and are left to the sequences. Event 3 is a key's release in the
    // kitty protocol; without this test one press could count twice.
    if (key.code == 0 || extended.event == 3)
        return false;
    // Caps Lock and Num Lock are reported as modifiers too and must not keep the key from
    // matching. The rest must be equal: Ctrl-Alt-C does not match Alt-C.
    int mods = extended.modifiers & ~key_lock_bits;
    // With Shift held a terminal may report the letter itself or its capital.
    uint32_t upper = static_cast<uint32_t>(std::toupper(static_cast<int>(key.code)));
    return mods == key.modifiers && (extended.code == key.code || extended.code == upper);
}

namespace {

bool starts_with(const char* text, const char* prefix)
{
    return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// A variable set to an empty string counts as unset.
bool is_set(const char* value) { return value && *value; }

struct KindName {
    TerminalKind kind;
    const char* name;
};

constexpr KindName kind_names[] = {
    {TerminalKind::tmux, "tmux"},       {TerminalKind::screen, "GNU screen"},
    {TerminalKind::vte, "a VTE terminal"}, {TerminalKind::kitty, "kitty"},
    {TerminalKind::xterm, "xterm"},     {TerminalKind::other, "this terminal"},
};

} // namespace

// The first sign that fits decides, so inside tmux TMUX wins even when TERM starts with "screen".
// The answer about modified keys points to xterm only after the others are ruled out. With no sign
// at all the kind stays other.
TerminalFound find_terminal(EnvironmentLookup lookup, bool kitty_answered, bool modify_other_keys_answered)
{
    TerminalFound found;
    found.modify_other_keys = modify_other_keys_answered;
    const char* term = lookup("TERM");
    // A multiplexer stands between the keys and the host whatever
    // terminal it runs in, so it is looked for first.
    if (is_set(lookup("TMUX")) || starts_with(lookup("TERM_PROGRAM"), "tmux"))
        found.kind = TerminalKind::tmux;
    else if (is_set(lookup("STY")) || starts_with(term, "screen"))
        found.kind = TerminalKind::screen;
    else if (is_set(lookup("VTE_VERSION")))
        found.kind = TerminalKind::vte;
    else if (kitty_answered || is_set(lookup("KITTY_WINDOW_ID")) || starts_with(term, "xterm-kitty"))
        found.kind = TerminalKind::kitty;
    else if (is_set(lookup("XTERM_VERSION")) || modify_other_keys_answered)
        found.kind = TerminalKind::xterm;
    return found;
}

const char* terminal_kind_name(TerminalKind kind)
{
    for (const KindName& k : kind_names)
        if (k.kind == kind)
            return k.name;
    return "this terminal";
}

std::string why_hot_key_cannot_arrive(const SecondHotKey& key, const TerminalFound& terminal)
{
    if (key.code == 0) // a function key
        return {};
    switch (terminal.kind) {
    case TerminalKind::tmux:
        // Either way the text is not empty, so inside tmux a letter or digit is turned down with
        // or without Ctrl; only the reason differs.
        return key.modifiers & key_ctrl
                   ? "tmux drops Ctrl-Alt with a letter or digit"
                   : "tmux hands Alt with a letter or digit on as another character";
    case TerminalKind::screen:
        return "GNU screen hands Alt with a letter or digit on as the outer terminal sends it, often as "
               "another character";
    case TerminalKind::xterm:
        // Here the answer to the query decides: a terminal that reports modified keys sends a form
        // that is_second_hot_key recognises.
        if (!terminal.modify_other_keys)
            return "xterm sends Alt with a letter or digit as another character when it does not report "
                   "modified keys (modifyOtherKeys)";
        return {};
    default:
        return {};
    }
}
