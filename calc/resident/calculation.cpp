// One calculation taken into the buffer and evaluated, its answer as text
// or the code of its first report.
#include "calc/resident/calculation.h"

#include "calc/expr/console_text.h"
#include "calc/expr/error_report.h"
#include "calc/expr/expression_parser.h"
#include "calc/expr/number_text.h"
#include "calc/resident/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The code of the first report of the calculation in hand (0: none yet):
// the one that would have ended the program had it come from the command
// line, so it is the line's status.
int first_report_code = 0;

} // namespace

void report_first_only(const char* format, std::va_list args)
{
    if (first_report_code != 0)
        return;
    first_report_code = read_last_code();
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    write_console_report(stderr, text);
}

int calculate(char* text, Answer& answer)
{
    error_state = 0;
    clear_last_code();
    first_report_code = 0;
    ExpressionParser parser;
    bool parsed = parse(parser, text);
    double value = parsed ? evaluate(parser.root) : 0.0;
    dispose(parser);
    // Reached only when reports do not end the program (standard input mode).
    if (read_last_code() != 0)
        return first_report_code != 0 ? first_report_code : read_last_code();
    answer.text[0] = '=';
    answer.text[1] = ' ';
    std::size_t n = format_number(value, answer.text + 2);
    answer.text[2 + n] = '\n';
    answer.text[3 + n] = '\0';
    answer.length = 3 + n;
    return 0;
}

bool answers_failed()
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return false;
    std::fprintf(stderr, "corbisal: cannot write the result: %s\n", std::strerror(errno));
    return true;
}

bool take_calculation(const std::string& text, std::size_t length)
{
    // The copy is bounded by what is copied, whatever count the caller gives.
    if (length > EXPRESSION_MAX_LENGTH || text.size() > EXPRESSION_MAX_LENGTH) {
        std::fflush(stdout);
        std::fprintf(stderr, "corbisal: the calculation is %zu characters long; at most %zu fit\n",
                     std::max(length, text.size()), EXPRESSION_MAX_LENGTH);
        return false;
    }
    std::memcpy(expression_text, text.c_str(), text.size() + 1);
    return true;
}

bool take_calculation(const std::string& text) { return take_calculation(text, text.size()); }

