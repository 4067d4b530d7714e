// The second hot key: names read as xdotool writes them, the sequences each
// terminal sends for the key, and the router taking it out of the keys.
#include "platform/terminal/hot_key.h"
#include "platform/terminal/key_router.h"
#include "platform/terminal/terminal_probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how a second hot key is named, recognised and taken out of the typed bytes, and how a
// terminal's replies are read. The key tests parse a name, give the result to a KeyRouter as its
// second key, feed it bytes, and compare what the route call returns, what it lets through and
// what it keeps. The probe test works on plain strings and needs no router. Keys, routers and
// reports are built afresh, so no case depends on an earlier one.
TEST(SecondHotKey, NamesAndTheirSequences)
{
    struct NameCase {
        const char* text;
        const char* shown;
        std::vector<std::string> sent; // each of these is the key
    };
    // An octal escape takes at most three digits, so "\0335" is ESC followed by the character 5,
    // and "\033\003" is ESC followed by the byte 3.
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
    // The first three lack alt, F13 and F0 are out of range, hyper is no modifier, and the rest
    // leave no key name once the modifiers are read.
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
    // The nine bytes are F11 (five), the letter a, and the first three of F12, which must be held
    // back until the rest decides.
    router_feed(router, "\033[23~a\033[2", 9);
    EXPECT_FALSE(router_route(router, out));
    EXPECT_EQ(out, "\033[23~a");
    EXPECT_TRUE(router_holding(router));
    router_feed(router, "4~", 2);
    // Cleared so that the last check sees only what the second route call puts out.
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
    // The replies ending in c count as finished. A modifyOtherKeys reply counts as support whether
    // its value is 0 or 2.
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
        // Setting either flag makes the answer false, whatever the terminal reported.
        EXPECT_FALSE(tells_ctrl_shift_m(report, true, false));
        EXPECT_FALSE(tells_ctrl_shift_m(report, false, true));
    }
}

} // namespace
