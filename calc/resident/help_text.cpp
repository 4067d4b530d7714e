// Help and examples texts, and printing them on a cleared screen.
#include "calc/resident/help_text.h"

#include "calc/expr/console_text.h"

#include <cstdio>
#include <unistd.h>

namespace {

// Builds the help and the examples as whole strings in code page 437, then prints each in one go.
// help_text joins fixed lines, a paragraph with the hot keys put in, and the notes; examples_text
// lays out a table. Both pass through show, which clears a terminal first and tells whether the
// text was written. screen_after_help in install.cpp calls help_text again to rebuild the same
// screen, so equal arguments must give equal text.
constexpr const char* help_head[] = {
    "        CORBISAL",
    "",
    "CORBISAL has now been loaded into memory.",
    "",
};

// Filled in with the hot keys, then wrapped.
constexpr const char* help_paragraph =
    "CORBISAL is a pop-up calculator that can be called up from any program or from the shell. "
    "To use it simply type out a calculation, position the cursor directly after it and then "
    "press @KEY@. The answer will be displayed in a box. The calculation must have a space "
    "before it and there must be no spaces within it. To copy the result into your text press "
    "the Enter key. To remove the box from the screen press the Esc key. Pressing any other key "
    "will leave it displayed.";

// These lines are not wrapped, so each must fit 72 columns as typed; the manual page line takes
// 71. The last empty string leaves a blank line before the notes.
constexpr const char* help_tail[] = {
    "",
    "The format for the calculation is given in the manual page corbisal(1).",
    "",
    "To remove CORBISAL from memory enter:     corbisal /r",
    "To see examples of calculations enter:    corbisal /e",
    "Calculations can instead be entered on the command line, eg:",
    "corbisal '3+4*5.76-sin(4)'",
    "",
};

constexpr std::size_t help_width = 72;

// The words of text in lines of at most width characters (a longer word
// stands alone), each line ending with a newline.
std::string wrapped(const std::string& text, std::size_t width)
{
    std::string out, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(start, end - start);
        // After the last word end is text.size(), so start passes it and the loop stops.
        start = end + 1;
        if (word.empty())
            continue;
        // The 1 is the joining space: at width 72 a line of 67 takes a word of 4 but not one of 5.
        // Without the empty test an overlong first word would put a blank line before itself.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        out += line + "\n";
    return out;
}

// tabs is set by row so that the comments line up at column 48 with tab stops every 8: 3 + 12
// characters and five tabs reach it, and so do 3 + 42 and one tab.
struct Example {
    const char* calculation;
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
    // Output sent to a file or pipe gets no escape bytes. screen_after_help starts with the same
    // sequence, so change both together.
    if (isatty(STDOUT_FILENO))
        std::fputs("\x1b[H\x1b[2J", stdout);
}

bool show(const std::string& text)
{
    clear_screen();
    write_console_text(stdout, text.c_str());
    // Text that never reached its reader is no success.
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

} // namespace

std::string help_text(const std::string& hot_keys, const std::string& notes)
{
    std::string text;
    for (const char* line : help_head)
        text += std::string(line) + "\n";
    std::string paragraph = help_paragraph;
    // The 5 is the length of @KEY@. The marker must stay in help_paragraph, since replace throws
    // when find returns npos. Filling it in before wrapping lets the line breaks allow for the
    // length of the keys' name.
    paragraph.replace(paragraph.find("@KEY@"), 5, hot_keys);
    text += wrapped(paragraph, help_width);
    for (const char* line : help_tail)
        text += std::string(line) + "\n";
    for (std::size_t start = 0; start < notes.size();) {
        std::size_t end = notes.find('\n', start);
        if (end == std::string::npos)
            end = notes.size();
        text += wrapped(notes.substr(start, end - start), help_width) + "\n";
        start = end + 1;
    }
    return text;
}

std::string examples_text(const std::string& hot_keys)
{
    std::string text = "\n";
    text += "                 CORBISAL example calculations\n";
    text += "\n";
    text += "   1+1/2-4*5\xDB\n";
    // A long name of the keys goes on with its parenthesis on a line of its own.
    std::size_t aside = hot_keys.size() > 30 ? hot_keys.find(" (") : std::string::npos;
    // With no split aside is npos and substr takes the whole name. "F12 (or Shift-Ctrl-M)" has 21
    // characters and stays whole; the 60 of hot_keys_everywhere split after "F12".
    text += "            ^position cursor here, then press " + hot_keys.substr(0, aside) + "\n";
    if (aside != std::string::npos)
        text += "             " + hot_keys.substr(aside + 1) + "\n";
    text += "\n";
    for (const Example& e : examples)
        text += "   " + std::string(e.calculation) + std::string(e.tabs, '\t') + e.comment + "\n";
    text += "\n";
    text += "   For full details of syntax see the manual page corbisal(1).\n";
    text += "   \n";
    text += "\n\n\n";
    return text;
}

bool show_help(const std::string& hot_keys, const std::string& notes) { return show(help_text(hot_keys, notes)); }
bool show_examples(const std::string& hot_keys) { return show(examples_text(hot_keys)); }
