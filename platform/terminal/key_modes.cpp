// Following the inner program's requests from the sequences of its output.
#include "platform/terminal/key_modes.h"

#include <vector>

namespace {

// Keeps a running picture of what the inner program asks of its terminal. scan_key_modes runs
// output through the scanner, which calls follow_sequence for each finished sequence. Control
// sequences without an intermediate byte then go to request, follow_margins and follow_draw_modes
// in turn, and each ignores what is not its own. The caller must pass the same scanner and
// InnerModes for every chunk, as a sequence may begin in one and end in the next.
std::vector<int> numbers(const std::string& text)
{
    // The first number exists before any digit is read, so ";25" gives {0, 25} and "5;" gives {5,
    // 0}.
    std::vector<int> result{0};
    bool any = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // Digits are dropped once the value reaches 100000, so it stays below 1000000 and the
            // int cannot overflow.
            if (result.back() < 100000)
                result.back() = result.back() * 10 + (c - '0');
            any = true;
        } else if (c == ';') {
            result.push_back(0);
        } else if (c == ':') {
            // sub-parameters are not used by these requests
        }
    }
    // With neither digit nor semicolon the list is empty, which lets number_at return its
    // fallback.
    if (!any && result.size() == 1)
        result.clear();
    return result;
}

int number_at(const std::vector<int> &n, size_t index, int fallback)
{
    return index < n.size() ? n[index] : fallback;
}

// Margins from a control sequence. Parameters of an unusual form (which the
// terminal may read one way or another) count as margins that limit scrolling.
void follow_margins(InnerMargins& margins, const std::string& params, char final)
{
    bool plain = params.find_first_not_of("0123456789;") == std::string::npos;
    // The range '0' to ';' covers digits, ':' and ';' and keeps out sequences with a private
    // leader such as '?'.
    if (final == 'r' && (params.empty() || (params[0] >= '0' && params[0] <= ';'))) {
        if (!plain) {
            // A top of 2 makes margins_limit_scrolling true for any number of rows, whatever
            // bottom still holds.
            margins.scroll_region = true;
            margins.top = 2;
            return;
        }
        std::vector<int> n = numbers(params);
        // CSI r without parameters clears the region and sets both margins to 0.
        margins.scroll_region = !n.empty();
        margins.top = number_at(n, 0, 0);
        margins.bottom = number_at(n, 1, 0);
    } else if ((final == 'h' || final == 'l') && params.size() > 1 && params[0] == '?') {
        std::string modes = params.substr(1);
        bool listed = false;
        for (int mode : numbers(modes))
            listed = listed || mode == 69;
        // An unusual h counts as set even if 69 is not among its numbers; an unusual l clears the
        // margins only when 69 is.
        if (modes.find_first_not_of("0123456789;") != std::string::npos && final == 'h')
            margins.left_right_margins = true;
        else if (listed)
            margins.left_right_margins = final == 'h';
    }
}

// Insert and origin mode from CSI [?] n ; ... h or l.
void follow_draw_modes(InnerDrawModes& draw, const std::string& params, char final)
{
    if (final != 'h' && final != 'l')
        return;
    bool on = final == 'h';
    bool dec = !params.empty() && params[0] == '?';
    // numbers() skips characters it does not know, so without this check "CSI > 4 h" would turn on
    // insert mode.
    if (!params.empty() && !dec && (params[0] < '0' || params[0] > ';'))
        return;
    for (int mode : numbers(dec ? params.substr(1) : params)) {
        if (!dec && mode == 4)
            draw.insert = on;
        if (dec && mode == 6)
            draw.origin = on;
    }
}

void request(InnerKeyModes& modes, const std::string& params, char final)
{
    if (params.empty())
        return;
    char leader = params[0];
    std::vector<int> n = numbers(params.substr(1));
    if (leader == '>' && final == 'm') {
        if (number_at(n, 0, -1) != 4)
            return;
        modes.modify_other_keys = number_at(n, 1, 0);
    } else if (leader == '>' && final == 'u') {
        ++modes.kitty_depth;
        modes.kitty_flags = number_at(n, 0, 0);
    } else if (leader == '<' && final == 'u') {
        // A missing count pops one entry, and so does a count of 0.
        int count = number_at(n, 0, 1);
        if (count < 1)
            count = 1;
        // This must come before the depth is lowered. With depth 1 and a pop of 3, two pops count
        // as beyond the program's own and the depth becomes 0.
        if (count > modes.kitty_depth)
            modes.kitty_over_pops += count - modes.kitty_depth;
        modes.kitty_depth = count < modes.kitty_depth ? modes.kitty_depth - count : 0;
        if (modes.kitty_depth == 0)
            modes.kitty_flags = 0;
    } else if (leader == '=' && final == 'u') {
        modes.kitty_flags = number_at(n, 0, 0);
    } else {
        return;
    }
    // Reached only for a recognised request, but also when that request repeats the values already
    // held.
    modes.modes_changed = true;
}

} // namespace

bool margins_limit_scrolling(const InnerMargins& margins, int rows)
{
    if (margins.left_right_margins)
        return true;
    // Tops of 0 and 1 both mean the first row, and a bottom of 0 means the last. On 25 rows "1;25"
    // limits nothing, while "1;24" does.
    return margins.scroll_region && (margins.top > 1 || (margins.bottom != 0 && margins.bottom < rows));
}

void follow_sequence(InnerModes& modes, const OutputSequence& sequence)
{
    if (!sequence.csi) {
        // The intermediate byte is checked first because ESC ( c names a character set and must
        // not count as the reset ESC c.
        if (sequence.intermediate) {
            if (sequence.first_intermediate == '(')
                modes.draw.g0 = sequence.final;
        } else if (sequence.final == 'c') {
            // The reset drops margins, drawing modes and kitty counts together. The two flags are
            // set afterwards, since the assignment would wipe them.
            modes = InnerModes{};
            modes.keys.reset_seen = modes.keys.modes_changed = true;
        }
        return;
    }
    if (sequence.intermediate)
        return;
    request(modes.keys, sequence.params, sequence.final);
    follow_margins(modes.margins, sequence.params, sequence.final);
    follow_draw_modes(modes.draw, sequence.params, sequence.final);
}

void scan_key_modes(OutputScanner& scanner, InnerModes& modes, const char* bytes, size_t length)
{
    ScanListener listener;
    listener.user = &modes;
    // A lambda without captures converts to the plain function pointer the listener needs, so the
    // modes travel through user.
    listener.sequence = [](void* user, const OutputSequence& sequence) {
        follow_sequence(*static_cast<InnerModes*>(user), sequence);
    };
    scan_output(scanner, bytes, length, listener);
}
