// The help names the hot key that works here and every command as typed.
#include "calc/resident/help_text.h"

#include <gtest/gtest.h>

namespace {

// Writes the whole help out a second time, with the key's name put in, and compares it with the
// real text. A changed word, blank or line end therefore fails the test, and an intended change
// must be made in both places.
std::string expected_help(const std::string& key)
{
    // Adjacent literals are joined before the + is applied, so key splits the text into two
    // pieces. The blanks at some line ends belong to the expected text.
    return "        CORBISAL\n"
           "\n"
           "CORBISAL has now been loaded into memory.\n"
           "\n"
           "CORBISAL is a pop-up calculator that can be called up from any program \n"
           "or from DOS. To use it simply type out a calculation, position the\n"
           "cursor directly after it and then press " + key + ". The answer will be\n"
           "displayed in a box. The calculation must have a space before it and\n"
           "there must be no spaces within it. To copy the result into your text\n"
           "press the Enter key. To remove the box from the screen press the Esc\n"
           "key. Pressing any other key will leave it displayed. \n"
           "\n"
           "The format for the calculation is the same as for calculations in \n"
           "VENDRICK.\n"
           "\n"
           "To remove CORBISAL from memory enter:     corbisal /r\n"
           "To see examples of calculations enter:    corbisal /e\n"
           "Calculations can instead be entered on the command line, eg:\n"
           "corbisal '3+4*5.76-sin(4)'\n"
           "\n";
}

TEST(HelpText, NamesTheHotKeyAndTheCommandsAsTyped)
{
    EXPECT_EQ(help_text(), expected_help("Shift-Ctrl-M"));
    // One name is shorter than the 5-character placeholder and the next is longer, so the line
    // must shrink and grow correctly around it.
    EXPECT_EQ(help_text("F12"), expected_help("F12"));
    EXPECT_EQ(help_text("Ctrl-Alt-C"), expected_help("Ctrl-Alt-C"));
}

} // namespace
