// Start-up: the error hook, the reserve block, then one job by the arguments.
#include "calc/resident/command_line.h"

#include "calc/expr/console_text.h"
#include "calc/expr/error_report.h"
#include "calc/expr/expression_parser.h"
#include "calc/expr/math_error.h"
#include "calc/expr/number_text.h"
#include "calc/resident/cli_info.h"
#include "calc/resident/help_text.h"
#include "calc/resident/install.h"
#include "calc/resident/resident.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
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
    show_help(hot_key_name_here());
    int result = resident_install();
    if (result == 1)
        std::fputs("\n\nCannot load CORBISAL, program already loaded!\n", stdout);
    else
        std::printf("\n\nFailed to install CORBISAL, error %i\n", result);
    return 1;
}

bool reported_this_line = false;

// The first report of a calculation read from standard input: on standard
// error, ending with a newline so that the next one starts on its own line.
void report_on_its_own_lines(const char* format, std::va_list args)
{
    if (reported_this_line)
        return;
    reported_this_line = true;
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    std::string shown = text;
    if (shown.empty() || shown.back() != '\n')
        shown += '\n';
    write_console_text(stderr, shown.c_str());
    std::fflush(stderr);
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
    error_state = 0;
    clear_last_code();
    ExpressionParser parser;
    bool parsed = parse(parser, text);
    double value = parsed ? evaluate(parser.root) : 0.0;
    dispose(parser);
    // Reached only when reports do not end the program (standard input mode).
    if (read_last_code() != 0)
        return read_last_code();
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

bool take_calculation(const std::string& text)
{
    if (text.size() > EXPRESSION_MAX_LENGTH) {
        std::fprintf(stderr,
                     "corbisal: the calculation is %zu characters long; at most %zu fit\n",
                     text.size(), EXPRESSION_MAX_LENGTH);
        return false;
    }
    std::memcpy(expression_text, text.c_str(), text.size() + 1);
    upper_case(expression_text);
    return true;
}

int evaluate_standard_input(std::istream& in)
{
    clear_exit_on_report();
    set_report_display(report_on_its_own_lines);
    int status = 0;
    std::string line;
    while (std::getline(in, line)) {
        // Blanks are dropped, as between the words of a command line.
        std::string calculation;
        for (char c : line)
            if (c != ' ' && c != '\t' && c != '\r')
                calculation += c;
        if (calculation.empty())
            continue;
        if (locale_is_utf8())
            calculation = cp437_from_utf8(calculation, '?');
        reported_this_line = false;
        int result = take_calculation(calculation) ? evaluate_command_line(expression_text) : 1;
        if (status == 0)
            status = result;
        if (std::ferror(stdout))
            return 1;
    }
    return status;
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
        return evaluate_standard_input(std::cin);
    if (argc < 2)
        return install_resident_copy();

    if (!take_calculation(join_arguments(argc, argv)))
        return 1;
    // On a terminal the examples name the hot key that works in it.
    if (std::strcmp(expression_text, "/E") == 0)
        return show_examples(hot_key_name_here()) ? 0 : 1;
    if (std::strcmp(expression_text, "/R") == 0)
        return remove_resident_copy();
    return evaluate_command_line(expression_text);
}
