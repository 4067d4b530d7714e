// The calculator's receiver of numeric errors: reports them in fixed words.
#pragma once

#include "calc/expr/math_layer.h"

// Sets error_state to 4, sends the report "Mathematical error in\nfunction
// %s()\n(%s)" with code 4, and returns 4 (dealt with).
int math_error_hook(MathErrorRecord& record);
