// Numeric error reports: the cause table and the hook.
#include "calc/expr/math_error.h"

#include "calc/expr/error_report.h"

namespace {

struct MathCause {
    int kind;
    const char* text;
};

constexpr MathCause math_causes[] = {
    {MATH_DOMAIN, "domain error"},
    {MATH_SINGULARITY, "singularity"},
    {MATH_OVERFLOW, "overflow"},
    {MATH_UNDERFLOW, "underflow"},
    {MATH_TOTAL_LOSS, "loss of precision"},
    {MATH_PARTIAL_LOSS, "loss of precision"},
};

} // namespace

const char* math_error_cause(int kind)
{
    for (const MathCause& cause : math_causes)
        if (cause.kind == kind)
            return cause.text;
    return "unknown cause";
}

int math_error_hook(MathErrorRecord& record)
{
    error_state = 4;
    send_report(4, "Mathematical error in\nfunction %s()\n(%s)", record.name,
                math_error_cause(record.kind));
    return 4;
}
