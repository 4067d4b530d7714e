// What the names of a terminal tell, and where they leave a doubt.
#include "platform/tty/terminal_clues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The terminal descriptions "installed" for these tests.
bool fake_terminfo(const std::string& term)
{
    return term == "xterm-256color" || term == "vt220" || term == "konsole";
}

TEST(TerminalClues, TellFromTheNamesFirstAndAskOnlyInDoubt)
{
    constexpr Clue n = Clue::no, y = Clue::yes, a = Clue::ask;
    struct Case {
        std::vector<std::string> env;
        bool plain;
        Clue keys, kitty, sixel;
    };
    const Case cases[] = {
        {{}, true, n, n, n},
        {{"TERM="}, true, n, n, n},
        {{"TERM=dumb"}, true, n, n, n},
        {{"TERM=nosuchterm"}, true, n, n, n},           // unknown: never asked
        {{"TERM=dumb", "KITTY_WINDOW_ID=1"}, true, n, n, n},
        {{"TERM=xterm-kitty"}, false, y, y, n},         // over a remote login too
        {{"TERM=foot-extra"}, false, y, n, y},
        {{"TERM=linux"}, false, n, n, n},
        {{"TERM=xterm-256color"}, false, a, a, a},      // many terminals call themselves so
        {{"TERM=vt220"}, false, a, a, a},
        {{"TERM=konsole"}, false, a, a, a},
        {{"TERM=xterm-256color", "KITTY_WINDOW_ID=3"}, false, y, y, n},
        {{"TERM=xterm-256color", "TERM_PROGRAM=WezTerm"}, false, y, y, y},
        {{"TERM=xterm", "XTERM_VERSION=XTerm(390)"}, false, y, n, a},
        {{"TERM=xterm-256color", "VTE_VERSION=7200"}, false, n, n, a},
        // xterm started from a kitty window: the markers disagree
        {{"TERM=xterm", "XTERM_VERSION=XTerm(390)", "KITTY_WINDOW_ID=3"}, false, a, a, a},
        // a marker of another terminal than TERM names is inherited
        {{"TERM=foot", "KITTY_WINDOW_ID=3"}, false, y, n, y},
        {{"TERM=tmux-256color", "TMUX=/tmp/t,1,0", "KITTY_WINDOW_ID=3"}, false, n, n, a},
        {{"TERM=screen", "TERM_PROGRAM=tmux"}, false, n, n, a},
        {{"TERM=screen"}, false, a, a, a},
    };
    for (const Case& c : cases) {
        std::vector<std::string> env = c.env;
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        TerminalClues clues = terminal_clues(envp.data(), fake_terminfo);
        SCOPED_TRACE(testing::PrintToString(c.env));
        EXPECT_EQ(clues.plain, c.plain);
        EXPECT_EQ(terminal_is_plain(envp.data(), fake_terminfo), c.plain);
        EXPECT_EQ(clues.key_reports, c.keys);
        EXPECT_EQ(clues.kitty_graphics, c.kitty);
        EXPECT_EQ(clues.sixel, c.sixel);
    }
}

TEST(TerminalClues, TheDescriptionDatabaseKnowsCommonNames)
{
    EXPECT_TRUE(terminfo_has("dumb") || terminfo_has("xterm") || terminfo_has("vt100"));
    EXPECT_FALSE(terminfo_has("no-such-terminal-here"));
    EXPECT_FALSE(terminfo_has("../x/xterm"));
    EXPECT_FALSE(terminfo_has(""));
}

} // namespace
