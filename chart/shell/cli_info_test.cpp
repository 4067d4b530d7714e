// The chart program's --help names every option the command line takes and
// every key of the command loop.
#include "chart/shell/cli_info.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "chart/shell/command_line.h"
#include "chart/shell/command_loop.h"

namespace {

// Ties the help text to the parser's option tables and the command loop's keys, so that adding an
// option or key without describing it fails a test. The help is produced through
// answer_program_info into a temporary file and read back as one string, which both tests then
// search.
std::string help_text()
{
    FILE* out = std::tmpfile();
    const char* argv[] = {"peltrane", "--help"};
    EXPECT_TRUE(answer_program_info(2, argv, peltrane_info, out));
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

bool is_word_end(char c) { return c == ' ' || c == '=' || c == ',' || c == '\n'; }

TEST(Usage, NamesEveryOption)
{
    const std::string help = help_text();
    for (const char* const* name = command_line_options(); *name != nullptr; ++name) {
        const std::string option = *name;
        size_t at = help.find("  " + option);
        // An option that shares a line with another follows a comma, as --no-3d does after --3d.
        if (at == std::string::npos) at = help.find(", " + option);
        ASSERT_NE(at, std::string::npos) << option << " is not in --help";
        // Both prefixes are two characters long, so this index fits either search. The character
        // there must end the word, or "--kind" would pass on "--kinds".
        size_t end = at + 2 + option.size();
        EXPECT_TRUE(end < help.size() && is_word_end(help[end])) << option << " is not in --help";
    }
    for (const char* option : {"--help", "--version", "--"})
        EXPECT_NE(help.find(std::string("  ") + option + " "), std::string::npos) << option;
}

TEST(Usage, NamesEveryKey)
{
    const std::string help = help_text();
    size_t keys_at = help.find("Keys:");
    ASSERT_NE(keys_at, std::string::npos);
    // The 5 is the length of "Keys:". The space after the colon stays in, so a letter is never at
    // index 0 and keys[at - 1] is in range.
    const std::string keys = help.substr(keys_at + 5, help.find("\n\n", keys_at) - keys_at - 5);
    for (const char* key = command_keys(); *key != '\0'; ++key) {
        bool found = false;
        for (size_t at = keys.find(*key); at != std::string::npos && !found; at = keys.find(*key, at + 1))
            found = (keys[at - 1] == ' ' || keys[at - 1] == '\n') && keys[at + 1] == ' ';
        EXPECT_TRUE(found) << "key " << *key << " is not in --help";
    }
}

}  // namespace
