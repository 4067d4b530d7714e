// Sending reports, and the syntax error hooks with their message table.
#include "calc/expr/error_report.h"

#include "calc/expr/console_text.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Turns an error code and its text into a stored code, a shown message and, if so set, the end of
// the program. The calculator's hook takes this route through send_report, while the default hook
// prints by itself and leaves error_report alone. Both hooks write error_state, which nothing here
// sets back to 0.
ErrorReport error_report;
std::int16_t error_state = 0;
ErrorHook error_hook = default_error_hook;

namespace {

struct SyntaxMessage {
    int code;
    const char* text;
};

// Searched by code, not indexed, because the codes jump from 3 to 9.
constexpr SyntaxMessage syntax_messages[] = {
    {SYNTAX_ERROR, "syntax error -"},
    {MISSING_PAREN, "missing )"},
    {BLANK_LINE, "blank line"},
    {BAD_CHILD_INDEX, "mathematical error in"},
    {NODE_OUT_OF_MEMORY, "out of memory for the calculation"},
};

ReportKeyWait report_key_wait = wait_for_key_on_terminal;

} // namespace

const char* syntax_message(int code)
{
    for (const SyntaxMessage& m : syntax_messages)
        if (m.code == code)
            return m.text;
    return "unknown error";
}

void vsend_report(int code, const char* format, std::va_list args)
{
    error_report.last_code = static_cast<std::int16_t>(code);
    if (error_report.enabled) {
        if (error_report.display) {
            error_report.display(format, args);
        } else {
            // Formatting uses up an argument list, so the length is measured on a copy and args
            // stays whole for the second pass.
            std::va_list measure;
            va_copy(measure, args);
            int length = std::vsnprintf(nullptr, 0, format, measure);
            va_end(measure);
            // A failed measurement (negative length) gives an empty text. "blank line" with an
            // empty second argument measures 18, and the terminator goes into the string's own
            // 19th byte.
            std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
            std::vsnprintf(text.data(), text.size() + 1, format, args);
            write_console_report(stderr, text.c_str());
            report_key_wait();
        }
    }
    // Stands outside the enabled test: a report that is switched off still ends the program.
    if (error_report.exit_on_report)
        std::exit(code);
}

void send_report(int code, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    vsend_report(code, format, args);
    va_end(args);
}

void set_report_display(ReportDisplay display) { error_report.display = display; }
void clear_exit_on_report() { error_report.exit_on_report = 0; }
int read_last_code() { return error_report.last_code; }
void clear_last_code() { error_report.last_code = 0; }

void set_report_key_wait(ReportKeyWait wait)
{
    report_key_wait = wait ? wait : wait_for_key_on_terminal;
}

void default_error_hook(int code, const char* text)
{
    // SYNTAX_ERROR is 0, so storing the bare code would look like no error.
    error_state = static_cast<std::int16_t>(code + 1);
    std::printf("Error: %s %s\n", syntax_message(code), text);
}

void calculator_error_hook(int code, const char* text)
{
    error_state = static_cast<std::int16_t>(code + 1);
    // The message is looked up by the plain code but reported one higher: MISSING_PAREN is 1 and
    // ends the program with status 2.
    send_report(code + 1, "Error: %s\n%s", syntax_message(code), text);
}
