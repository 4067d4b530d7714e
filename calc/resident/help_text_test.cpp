// The help names the hot keys that work here and every command as typed,
// its paragraph wrapped, notes at its end.
#include "calc/resident/help_text.h"
#include "calc/resident/install.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Checks the built strings directly, without printing or a terminal. One test compares the whole
// help for a short key name, one uses the long name and two notes to try the wrapping, and one
// looks for key lines in the examples.
TEST(HelpText, NamesTheHotKeysAndTheCommandsAsTyped)
{
    // The line ending in "position the" is exactly 72 characters long, so a wrap limit that is off
    // by one in either direction changes this text.
    EXPECT_EQ(help_text("F12 (or Shift-Ctrl-M)"),
              "        CORBISAL\n"
              "\n"
              "CORBISAL has now been loaded into memory.\n"
              "\n"
              "CORBISAL is a pop-up calculator that can be called up from any program\n"
              "or from the shell. To use it simply type out a calculation, position the\n"
              "cursor directly after it and then press F12 (or Shift-Ctrl-M). The\n"
              "answer will be displayed in a box. The calculation must have a space\n"
              "before it and there must be no spaces within it. To copy the result into\n"
              "your text press the Enter key. To remove the box from the screen press\n"
              "the Esc key. Pressing any other key will leave it displayed.\n"
              "\n"
              "The format for the calculation is given in the manual page corbisal(1).\n"
              "\n"
              "To remove CORBISAL from memory enter:     corbisal /r\n"
              "To see examples of calculations enter:    corbisal /e\n"
              "Calculations can instead be entered on the command line, eg:\n"
              "corbisal '3+4*5.76-sin(4)'\n"
              "\n");
}

TEST(HelpText, EveryLineFitsAndNotesFollowAsParagraphs)
{
    std::string note_a(30, 'a'), note_b = "tmux: 'set -sg escape-time 10' shortens the wait after Esc, which is "
                                          "500 ms unless set shorter.";
    std::string text = help_text(hot_keys_everywhere, note_a + "\n" + note_b);
    std::istringstream lines(text);
    std::string line;
    // getline drops the newline, so size() is the line's width: one byte a column in these texts.
    while (std::getline(lines, line))
        EXPECT_LE(line.size(), 72u) << line;
    // The break falls inside the keys' name, which shows that the name is put in before the
    // wrapping: the line has 70 characters, and "terminal" would make it 79.
    EXPECT_NE(text.find("press F12 (or Shift-Ctrl-M where the\nterminal tells it from Enter)."), std::string::npos);
    std::string end = "corbisal '3+4*5.76-sin(4)'\n\n" + note_a +
                      "\n\ntmux: 'set -sg escape-time 10' shortens the wait after Esc, which is 500\n"
                      "ms unless set shorter.\n\n";
    // Comparing the tail of the text proves that nothing follows the notes, which a plain find
    // would not.
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

TEST(HelpText, ExamplesNameTheKeysAndTheManualPage)
{
    std::string text = examples_text("F12");
    EXPECT_NE(text.find("            ^position cursor here, then press F12\n"), std::string::npos);
    EXPECT_NE(text.find("   For full details of syntax see the manual page corbisal(1).\n"), std::string::npos);
    EXPECT_EQ(text.find("VENDRICK"), std::string::npos);
    // This name is over the 30 characters that examples_text keeps on one line, so its parenthesis
    // moves to the next.
    EXPECT_NE(examples_text(hot_keys_everywhere)
                  .find("then press F12\n             (or Shift-Ctrl-M where the terminal tells it from Enter)\n"),
              std::string::npos);
}

} // namespace
