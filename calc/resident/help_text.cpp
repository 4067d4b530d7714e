// Help and examples texts, and printing them on a cleared screen.
#include "calc/resident/help_text.h"

#include "calc/expr/console_text.h"

#include <cstdio>
#include <unistd.h>

namespace {

// Builds the help and the examples as strings and prints them. The help comes from a table of
// lines in which a placeholder is replaced by the hot key's name; the examples come from a table
// of calculations with comments. Both go through show, which clears a terminal first and tells
// whether the text was written.
constexpr const char* help_lines[] = {
    "        CORBISAL",
    "",
    "CORBISAL has now been loaded into memory.",
    "",
    "CORBISAL is a pop-up calculator that can be called up from any program ",
    "or from DOS. To use it simply type out a calculation, position the",
    "cursor directly after it and then press @KEY@. The answer will be",
    "displayed in a box. The calculation must have a space before it and",
    "there must be no spaces within it. To copy the result into your text",
    "press the Enter key. To remove the box from the screen press the Esc",
    "key. Pressing any other key will leave it displayed. ",
    "",
    "The format for the calculation is the same as for calculations in ",
    "VENDRICK.",
    "",
    "To remove CORBISAL from memory enter:     corbisal /r",
    "To see examples of calculations enter:    corbisal /e",
    "Calculations can instead be entered on the command line, eg:",
    "corbisal '3+4*5.76-sin(4)'",
    "",
};

struct Example {
    const char* calculation;
    // Tabs that bring the comment to column 48 with tab stops every 8 columns. After the 3 leading
    // blanks \"6pow3\" and its padding end at column 15 and need 5 tabs; the long last example
    // ends at 45 and needs 1.
    int tabs;
    const char* comment;
};

constexpr Example examples[] = {
    {"6pow3       ", 5, "6 cubed"},
    {"2pow(1/2)   ", 5, "square root of 2"},
    {"cos0.5 ", 5, "cosin of 0.5 radians"},
    {"2*arcsin(1)", 5, "should be pi"},
    {"ln(3/4)", 5, "natural log of 3/4"},
    {"exp(0-2)", 5, "e to the power of -2"},
    {"lfact(4)", 5, "natural log of factorial 4 "},
    {"2pow3.6+exp(lfact(5))/2.8+cos(3.3-2*ln4)  ", 1, "etc....."},
};

void clear_screen()
{
    // In a pipe or a file the escape sequences would end up as stray bytes in the text.
    if (isatty(STDOUT_FILENO))
        std::fputs("\x1b[H\x1b[2J", stdout);
}

// Both checks are needed: fflush reports a failure to write what is still buffered, ferror
// remembers one from an earlier write.
bool show(const std::string& text)
{
    clear_screen();
    write_console_text(stdout, text.c_str());
    // Text that never reached its reader is no success.
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

} // namespace

std::string help_text(const std::string& hot_key_name)
{
    std::string text;
    // Each line is a copy, so putting in the key name leaves the table unchanged for the next
    // call.
    for (std::string line : help_lines) {
        size_t key = line.find("@KEY@");
        // The 5 is the length of the placeholder, and only its first occurrence in a line is
        // replaced.
        if (key != std::string::npos)
            line.replace(key, 5, hot_key_name);
        text += line + "\n";
    }
    return text;
}

std::string examples_text(const std::string& hot_key_name)
{
    std::string text = "\n";
    text += "                 CORBISAL example calculations\n";
    text += "\n";
    // The block byte stands at column 12, after 3 blanks and 9 characters, and the caret in the
    // next line points up at it. The calculation must end directly before the cursor.
    text += "   1+1/2-4*5\xDB\n";
    text += "            ^position cursor here, then press " + hot_key_name + "\n";
    text += "\n";
    for (const Example& e : examples)
        text += "   " + std::string(e.calculation) + std::string(e.tabs, '\t') + e.comment + "\n";
    text += "\n";
    text += "   For full details of syntax see documentation for VENDRICK.\n";
    text += "   \n";
    text += "\n\n\n";
    return text;
}

bool show_help(const std::string& hot_key_name) { return show(help_text(hot_key_name)); }
bool show_examples(const std::string& hot_key_name) { return show(examples_text(hot_key_name)); }
