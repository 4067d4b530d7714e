// Fuzz target: parse and evaluate any calculation text; every report is
// taken in silence, every result goes through the number text format.
#include "calc/expr/error_report.h"
#include "calc/expr/expression_parser.h"
#include "calc/expr/math_error.h"
#include "calc/expr/math_layer.h"
#include "calc/expr/number_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Calculations come from a 121-character command line or a screen row.
constexpr std::size_t MAX_TEXT = 256;

void ignore_report(const char*, std::va_list) {}

bool is_number_text(const char* text)
{
    if (!std::strcmp(text, "inf") || !std::strcmp(text, "-inf") || !std::strcmp(text, "nan"))
        return true;
    for (const char* p = text; *p; ++p)
        if (!std::strchr("0123456789.-+e", *p))
            return false;
    return *text != '\0';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > MAX_TEXT)
        return 0;
    error_hook = calculator_error_hook;
    set_math_error_handler(math_error_hook);
    error_report.exit_on_report = 0;
    error_report.display = ignore_report;

    std::vector<char> text(data, data + size);
    text.push_back('\0');
    ExpressionParser parser;
    if (parse(parser, text.data())) {
        double value = evaluate(parser.root);
        char shown[NUMBER_TEXT_SIZE];
        std::size_t length = format_number(value, shown);
        if (length != std::strlen(shown) || !is_number_text(shown))
            std::abort();
        format_number(to_single(value), shown);
    } else {
        evaluate(parser.root); // a partial tree must be safe too
    }
    dispose(parser);
    return 0;
}
