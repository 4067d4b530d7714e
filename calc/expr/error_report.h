// The calculator's single channel for reports (syntax and numeric errors),
// the code of the current calculation's last report, and the syntax hook.
#pragma once

#include <cstdarg>
#include <cstdint>

// Shows one report: the format and its arguments, as for vprintf.
using ReportDisplay = void (*)(const char* format, std::va_list args);

struct ErrorReport {
    std::int16_t exit_on_report = 1; // end the program after a report
    std::int16_t enabled = 1;        // reports are shown
    std::int16_t last_code = 0;      // code of the last report; 0 = none
    ReportDisplay display = nullptr; // none: standard error, then one key
};

extern ErrorReport error_report;

// Stores code in last_code; shows the report (through display, or else on
// standard error as console_report_text makes it, followed by a wait for
// one key when standard input is a terminal); then ends the program with
// code as exit status if exit_on_report is set.
void send_report(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
void vsend_report(int code, const char* format, std::va_list args);

void set_report_display(ReportDisplay display);
void clear_exit_on_report();
int read_last_code();
void clear_last_code();

// 0 while no error has been reported for the current calculation, else the
// code of the last report: syntax code + 1, 4 for a numeric error, 10 when
// no memory was left for a node.
extern std::int16_t error_state;

// Syntax report codes and the texts the hooks show for them.
enum SyntaxCode : int {
    SYNTAX_ERROR = 0,      // "syntax error -"
    MISSING_PAREN = 1,     // "missing )"
    BLANK_LINE = 2,        // "blank line"
    BAD_CHILD_INDEX = 3,   // "mathematical error in"
    NODE_OUT_OF_MEMORY = 9 // "out of memory for the calculation"
};
const char* syntax_message(int code);

// Called for every syntax error with its code and the offending text.
using ErrorHook = void (*)(int code, const char* text);
extern ErrorHook error_hook;

// The evaluator's own hook, in place until another is installed: sets
// error_state and writes "Error: %s %s\n" to standard output.
void default_error_hook(int code, const char* text);

// The calculator's hook: sets error_state to code + 1 and sends the report
// "Error: %s\n%s" (message, text) with report code code + 1.
void calculator_error_hook(int code, const char* text);

// What the console path does after writing a report (wait for one key on a
// terminal); tests replace it. Null restores the real wait.
using ReportKeyWait = void (*)();
void set_report_key_wait(ReportKeyWait wait);
