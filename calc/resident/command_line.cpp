// Start-up: the error hook, the reserve block, then one job by the arguments.
#include "calc/resident/command_line.h"

#include "calc/expr/console_text.h"
#include "calc/expr/error_report.h"
#include "calc/expr/expression_parser.h"
#include "calc/expr/number_text.h"
#include "calc/resident/cli_info.h"
#include "calc/resident/help_text.h"
#include "calc/resident/resident.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    show_help();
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
    return locale_is_utf8() ? utf8_to_cp437(joined) : joined;
}

int evaluate_command_line(char* text)
{
    ExpressionParser parser;
    parse(parser, text);
    double value = evaluate(parser.root);
    dispose(parser);
    char number[NUMBER_TEXT_SIZE];
    format_number(value, number);
    std::printf("= %s\n", number);
    // An answer that never reached its reader is no success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "corbisal: cannot write the result: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

int corbisal_main(int argc, char** argv)
{
    if (answer_program_info(argc, argv, corbisal_info, stdout))
        return std::fflush(stdout) == 0 ? 0 : 1;

    error_hook = calculator_error_hook;
    reserve_block = std::malloc(RESERVE_BLOCK_SIZE);

    if (argc < 2)
        return install_resident_copy();

    std::string joined = join_arguments(argc, argv);
    if (joined.size() > EXPRESSION_MAX_LENGTH) {
        std::fprintf(stderr,
                     "corbisal: the calculation is %zu characters long; at most %zu fit\n",
                     joined.size(), EXPRESSION_MAX_LENGTH);
        return 1;
    }
    std::memcpy(expression_text, joined.c_str(), joined.size() + 1);
    upper_case(expression_text);
    if (std::strcmp(expression_text, "/E") == 0) {
        show_examples();
        return 0;
    }
    if (std::strcmp(expression_text, "/R") == 0)
        return remove_resident_copy();
    return evaluate_command_line(expression_text);
}
