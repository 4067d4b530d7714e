// What the chart program takes from a terminal's names without asking, and
// the keys it keeps from among the answers.
#include "platform/monitor/terminal_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TerminalQuery, NamesDecideWhereTheyLeaveNoDoubtAndDumbTerminalsAreNeverAsked)
{
    struct Case {
        std::vector<std::string> env;
        bool pixel_size;
        bool decided;
        TerminalGraphics graphics; // when decided
    };
    const Case cases[] = {
        {{"TERM=dumb"}, true, true, TerminalGraphics::symbols},
        {{}, false, true, TerminalGraphics::symbols},
        {{"TERM=no-such-terminal-anywhere"}, false, true, TerminalGraphics::symbols},
        {{"TERM=linux"}, false, true, TerminalGraphics::symbols},
        {{"TERM=xterm-kitty"}, true, true, TerminalGraphics::kitty},
        {{"TERM=xterm-kitty"}, false, false, TerminalGraphics::kitty}, // the cell's size is asked
        {{"TERM=foot"}, true, true, TerminalGraphics::sixel},
        {{"TERM=xterm-256color", "VTE_VERSION=7600"}, true, false, TerminalGraphics::symbols},
        {{"TERM=xterm-256color"}, true, false, TerminalGraphics::symbols},
        {{"TERM=tmux-256color", "TMUX=/tmp/t,1,0"}, true, false, TerminalGraphics::symbols},
    };
    for (const Case& c : cases) {
        std::vector<std::string> env = c.env;
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        TerminalAnswers a;
        SCOPED_TRACE(testing::PrintToString(c.env));
        EXPECT_EQ(answers_from_names(envp.data(), c.pixel_size, a), c.decided);
        if (c.decided) {
            EXPECT_TRUE(a.finished);
            EXPECT_EQ(choose_terminal_graphics(a, envp.data()), c.graphics);
        }
    }
}

TEST(TerminalQuery, KeysTypedAmongTheAnswersStayKeys)
{
    struct Case {
        const char* bytes;
        const char* typed;
        bool finished;
    };
    const Case cases[] = {
        {"\033[A\033[6;16;8t\033[?62c", "\033[A", true},   // an arrow key
        {"q\033[4;480;640t\033", "q\033", false},          // Escape last
        {"\033[?62;4", "", false},                        // an answer cut short is dropped
        {"\033[?2;3;0S\033[>1;2c\033[?1c", "\033[>1;2c", true}, // a refusal is an answer; DA2 is not asked
    };
    for (const Case& c : cases) {
        std::string typed;
        TerminalAnswers a = parse_terminal_answers(c.bytes, typed);
        EXPECT_EQ(typed, c.typed) << c.bytes + 1;
        EXPECT_EQ(a.finished, c.finished) << c.bytes + 1;
    }
}

} // namespace
