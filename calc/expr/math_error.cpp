// Numeric error reports: the calculator's handler of math records.
#include "calc/expr/math_error.h"

#include "calc/expr/error_report.h"

int math_error_hook(MathErrorRecord& record)
{
    error_state = 4;
    send_report(4, "Mathematical error in\nfunction %s()\n(%s)", record.name,
                math_error_cause(record.kind));
    return 4;
}
