// Start-up: the error hook, the reserve block, then one job by the arguments.
#include "calc/resident/command_line.h"

#include "calc/expr/console_text.h"
#include "calc/expr/error_report.h"
#include "calc/expr/math_error.h"
#include "calc/resident/calculation.h"
#include "calc/resident/cli_info.h"
#include "calc/resident/help_text.h"
#include "calc/resident/install.h"
#include "calc/resident/resident.h"
#include "platform/terminal/vterm_library.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

char expression_text[EXPRESSION_TEXT_SIZE];
void* reserve_block = nullptr;

namespace {

struct RemovalMessage {
    int result;
    const char* text;
};

constexpr RemovalMessage removal_messages[] = {
    {0, "\nCORBISAL removed from memory\n"},
    {2, "\nCannot remove CORBISAL, not loaded!\n"},
    {3, "\nCannot remove CORBISAL, another program has been loaded above\n"},
};

int remove_resident_copy()
{
    int result = resident_remove();
    for (const RemovalMessage& m : removal_messages)
        if (m.result == result)
            std::fputs(m.text, stdout);
    // Success is status 0; every failure is 1.
    return result == 0 ? 0 : 1;
}

int install_resident_copy()
{
    // The resident host keeps the screen with the terminal library, loaded
    // only now; without it going resident fails before the help offers hot
    // keys that could never work.
    if (!vterm_library()) {
        std::fprintf(stderr, "corbisal: going resident %s\n", VTERM_LIBRARY_MISSING);
        return 1;
    }
    HotKeysHere keys = hot_keys_here();
    show_help(keys.phrase, keys.notes);
    int result = resident_install();
    if (result == 1)
        std::fputs("\n\nCannot load CORBISAL, program already loaded!\n", stdout);
    else
        std::printf("\n\nFailed to install CORBISAL, error %i\n", result);
    return 1;
}

void upper_case(char* text)
{
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
}

} // namespace

std::string join_arguments(int argc, char** argv)
{
    std::string joined;
    for (int i = 1; i < argc; ++i)
        joined += argv[i];
    return locale_is_utf8() ? cp437_from_utf8(joined, '?') : joined;
}

int evaluate_command_line(char* text)
{
    Answer answer;
    int code = calculate(text, answer);
    if (code != 0)
        return code;
    std::fputs(answer.text, stdout);
    // An answer that never reached its reader is no success.
    return answers_failed() ? 1 : 0;
}

int corbisal_main(int argc, char** argv)
{
    if (answer_program_info(argc, argv, corbisal_info, stdout))
        return std::fflush(stdout) == 0 ? 0 : 1;

    error_hook = calculator_error_hook;
    set_math_error_handler(math_error_hook);
    // A calculation never waits for a key: its status tells the caller.
    set_report_key_wait([] {});
    reserve_block = std::malloc(RESERVE_BLOCK_SIZE);

    if (argc < 2 && !isatty(STDIN_FILENO))
        return evaluate_standard_input(STDIN_FILENO);
    if (argc < 2)
        return install_resident_copy();

    if (!take_calculation(join_arguments(argc, argv)))
        return 1;
    upper_case(expression_text);
    // On a terminal the examples name the hot key that works in it.
    if (std::strcmp(expression_text, "/E") == 0)
        return show_examples(hot_keys_here().phrase) ? 0 : 1;
    if (std::strcmp(expression_text, "/R") == 0)
        return remove_resident_copy();
    return evaluate_command_line(expression_text);
}
