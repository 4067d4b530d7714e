// The second hot key: names read as xdotool writes them, the sequences each
// terminal sends for the key, and the router taking it out of the keys.
#include "platform/terminal/hot_key.h"
#include "platform/terminal/key_router.h"
#include "platform/terminal/terminal_probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the hot key and terminal detection code through tables of cases, comparing each row's
// inputs with its expected results. Parsed names go into a router's second slot, and raw bytes are
// fed and routed to see what is taken, passed on or kept waiting. Terminal replies and a made-up
// environment are likewise turned into reports and terminal kinds, which decide whether a key can
// arrive. The environment cases share one global string, which has to be set before find_terminal
// looks anything up.
TEST(SecondHotKey, NamesAndTheirSequences)
{
    struct NameCase {
        const char* text;
        const char* shown;
        std::vector<std::string> sent; // each of these is the key
    };
    // Extended forms carry 1 plus the modifier bits (Shift 1, Alt 2, Ctrl 4): Ctrl-Alt gives 7,
    // Shift-Alt 4, Ctrl 5. In the legacy form Alt is a leading ESC, and Ctrl turns c into 3 and 5
    // into octal 035. An octal escape takes at most three digits, so "\0335" is ESC followed by
    // the character 5.
    const NameCase cases[] = {
        {"F12", "F12", {"\033[24~"}},
        {"f1", "F1", {"\033OP", "\033[11~", "\033[P"}},
        {"ctrl+F5", "Ctrl-F5", {"\033[15;5~"}},
        {"shift+alt+F2", "Shift-Alt-F2", {"\033[1;4Q"}},
        {"ctrl+alt+c", "Ctrl-Alt-C", {"\033\003", "\033[27;7;99~", "\033[99;7u"}},
        {"alt+x", "Alt-X", {"\033x", "\033[120;3u"}},
        {"Ctrl+Alt+5", "Ctrl-Alt-5", {"\033\035", "\0335", "\033[53;7u"}},
    };
    for (const NameCase& c : cases) {
        SecondHotKey key;
        std::string reason;
        ASSERT_TRUE(parse_hot_key_name(c.text, key, reason)) << c.text << ": " << reason;
        EXPECT_EQ(key.name, c.shown);
        for (const std::string& bytes : c.sent) {
            KeyRouter router;
            router.second = key;
            // The extra z shows where the match ends: a router that took one byte too many would
            // swallow it, one that took too few would leave part of the sequence before it.
            router_feed(router, (bytes + "z").data(), bytes.size() + 1);
            std::string out;
            EXPECT_TRUE(router_route(router, out)) << c.text << " as " << bytes.substr(1);
            EXPECT_EQ(out, "");
            EXPECT_EQ(router.input, "z"); // what follows stays for the next route
        }
    }
}

TEST(SecondHotKey, NamesThatCannotServeAreRefused)
{
    // A letter needs Alt to be accepted, so Ctrl or Shift alone is not enough. F0 and F13 lie just
    // outside the function keys, and "ctrl+" has a modifier but no key.
    const char* refused[] = {"c", "ctrl+c", "shift+a", "F13", "F0", "hyper+F1", "Return", "", "ctrl+"};
    for (const char* text : refused) {
        SecondHotKey key;
        std::string reason;
        EXPECT_FALSE(parse_hot_key_name(text, key, reason)) << text;
        EXPECT_FALSE(reason.empty()) << text;
    }
}

TEST(SecondHotKey, OtherKeysPassAndAPartialSequenceWaits)
{
    SecondHotKey key;
    std::string reason;
    ASSERT_TRUE(parse_hot_key_name("F12", key, reason));
    KeyRouter router;
    router.second = key;
    std::string out;
    // The nine bytes are a whole F11 sequence (5), the letter a (1) and the first three bytes of
    // F12's sequence. F11 shares its start with F12, so it must pass through unharmed.
    router_feed(router, "\033[23~a\033[2", 9);
    EXPECT_FALSE(router_route(router, out));
    EXPECT_EQ(out, "\033[23~a");
    EXPECT_TRUE(router_holding(router));
    // Completes the held ESC [ 2 to ESC [ 24 ~, showing that a key split across two reads is still
    // recognised.
    router_feed(router, "4~", 2);
    out.clear();
    EXPECT_TRUE(router_route(router, out));
    EXPECT_EQ(out, "");
}

TEST(TerminalProbe, RepliesTellWhatTheTerminalReports)
{
    struct ReplyCase {
        const char* replies;
        bool done, kitty, modify_other_keys;
        const char* typed;
    };
    // The ESC [ ? ... c reply is what marks the end: the row with only a modifyOtherKeys reply is
    // not done. A reported level of 0 still counts, as it shows the terminal knows the setting.
    const ReplyCase cases[] = {
        {"\033[>4;0m\033[?64;1;2;6c", true, false, true, ""},        // xterm
        {"\033[?1u\033[?62;c", true, true, false, ""},                // kitty
        {"\033[?65;1;9c", true, false, false, ""},                    // VTE
        {"ab\033[?65;1;9cz", true, false, false, "abz"},              // keys typed meanwhile
        {"\033[>4;2m", false, false, true, ""},                       // not finished yet
        {"", false, false, false, ""},
    };
    for (const ReplyCase& c : cases) {
        TerminalReport report;
        EXPECT_EQ(read_terminal_replies(c.replies, report), c.done) << c.replies + 1;
        EXPECT_EQ(report.kitty, c.kitty) << c.replies + 1;
        EXPECT_EQ(report.modify_other_keys, c.modify_other_keys) << c.replies + 1;
        EXPECT_EQ(report.typed, c.typed);
        EXPECT_EQ(tells_ctrl_shift_m(report, false, false), c.kitty || c.modify_other_keys);
        // Either flag alone overrules the report, even in the rows where the terminal did answer.
        EXPECT_FALSE(tells_ctrl_shift_m(report, true, false));
        EXPECT_FALSE(tells_ctrl_shift_m(report, false, true));
    }
}

// A fake environment: NAME=value pairs, one a line.
std::string fake_environment;
// Stands in for getenv. The newlines put around the text let a name match only at the start of a
// line and give the last value an end too. With TERM=screen first, "\nTERM=" is found at 0, the
// value starts at 6 and runs to the newline at 12. A missing name gives null, an empty value an
// empty string.
const char* fake_lookup(const char* name)
{
    // Static so that the returned pointer outlives the call; the next successful lookup overwrites
    // it.
    static std::string value;
    std::string key = std::string("\n") + name + "=";
    std::string all = "\n" + fake_environment + "\n";
    size_t at = all.find(key);
    if (at == std::string::npos)
        return nullptr;
    at += key.size();
    value = all.substr(at, all.find('\n', at) - at);
    return value.c_str();
}

TEST(TerminalFound, MultiplexersFirstThenTheTerminal)
{
    struct FoundCase {
        const char* environment;
        bool kitty, modify_other_keys;
        TerminalKind kind;
    };
    // Variables of the outer terminal can remain visible inside a multiplexer, so tmux and screen
    // must win over VTE_VERSION and XTERM_VERSION. TERM=foot is classed as kitty here with the
    // kitty reply flag set.
    const FoundCase cases[] = {
        {"TERM=tmux-256color\nTMUX=/tmp/tmux-0/default,1,0\nVTE_VERSION=7006", false, false, TerminalKind::tmux},
        {"TERM=screen\nTERM_PROGRAM=tmux", false, false, TerminalKind::tmux},
        {"TERM=screen.xterm-256color\nSTY=123.pts-0.host\nXTERM_VERSION=XTerm(379)", false, false,
         TerminalKind::screen},
        {"TERM=screen", false, false, TerminalKind::screen},
        {"TERM=xterm-256color\nVTE_VERSION=7006", false, false, TerminalKind::vte},
        {"TERM=xterm-kitty\nKITTY_WINDOW_ID=1", false, false, TerminalKind::kitty},
        {"TERM=foot", true, false, TerminalKind::kitty},
        {"TERM=xterm\nXTERM_VERSION=XTerm(379)", false, true, TerminalKind::xterm},
        {"TERM=xterm\nXTERM_VERSION=XTerm(379)", false, false, TerminalKind::xterm},
        {"TERM=linux", false, false, TerminalKind::other},
        {"", false, false, TerminalKind::other},
    };
    for (const FoundCase& c : cases) {
        fake_environment = c.environment;
        TerminalFound found = find_terminal(fake_lookup, c.kitty, c.modify_other_keys);
        EXPECT_EQ(found.kind, c.kind) << c.environment;
        EXPECT_EQ(found.modify_other_keys, c.modify_other_keys) << c.environment;
    }
}

TEST(TerminalFound, WhichSecondHotKeysCanArrive)
{
    // Each key in each terminal: true when it reaches the host.
    struct ArrivalCase {
        const char* key;
        bool tmux, screen, vte, kitty, xterm_reporting, xterm_plain, other;
    };
    // Function keys arrive everywhere. Alt with a letter or digit is lost in tmux, in screen and
    // in an xterm without modifyOtherKeys, which is why xterm has two columns.
    const ArrivalCase cases[] = {
        {"F12", true, true, true, true, true, true, true},
        {"ctrl+F5", true, true, true, true, true, true, true},
        {"alt+c", false, false, true, true, true, false, true},
        {"ctrl+alt+c", false, false, true, true, true, false, true},
        {"alt+5", false, false, true, true, true, false, true},
    };
    for (const ArrivalCase& c : cases) {
        SecondHotKey key;
        std::string reason;
        ASSERT_TRUE(parse_hot_key_name(c.key, key, reason));
        // Pairs each terminal with its column; the flag inside the braces is modify_other_keys,
        // set only for the reporting xterm.
        const std::pair<TerminalFound, bool> terminals[] = {
            {{TerminalKind::tmux, false}, c.tmux},     {{TerminalKind::screen, false}, c.screen},
            {{TerminalKind::vte, false}, c.vte},       {{TerminalKind::kitty, false}, c.kitty},
            {{TerminalKind::xterm, true}, c.xterm_reporting}, {{TerminalKind::xterm, false}, c.xterm_plain},
            {{TerminalKind::other, false}, c.other},
        };
        for (const auto& [terminal, arrives] : terminals) {
            // An empty text means the key arrives; otherwise it is the reason.
            std::string why = why_hot_key_cannot_arrive(key, terminal);
            EXPECT_EQ(why.empty(), arrives) << c.key << " in " << terminal_kind_name(terminal.kind) << ": " << why;
        }
    }
    SecondHotKey key;
    std::string reason;
    // The result needs no check, as the loop above already asserted that this name parses.
    parse_hot_key_name("ctrl+alt+c", key, reason);
    EXPECT_EQ(why_hot_key_cannot_arrive(key, {TerminalKind::tmux, false}), "tmux drops Ctrl-Alt with a letter or digit");
}

} // namespace
