// The calculator's --help and --version texts.
#include "calc/resident/cli_info.h"


namespace {

// Pairs the program's name with its usage text as constant data, which corbisal_main passes to
// answer_program_info before it sets an error hook or takes a calculation. The sample answer takes
// sin in radians: 4*5.76 is 23.04 and sin(4) is about -0.756802, so 3 + 23.04 + 0.756802 gives
// 26.796802.
constexpr const char usage_text[] =
    "Usage: corbisal [CALCULATION | /E | /R]\n"
    "Evaluate a calculation, or go resident as a pop-up calculator.\n"
    "\n"
    "  CALCULATION  print its result: corbisal '3+4*5.76-sin(4)' prints = 26.796802\n"
    "               (the arguments are joined without spaces)\n"
    "  /E           show example calculations\n"
    "  /R           remove the resident copy\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "With no arguments and standard input not a terminal, corbisal reads one\n"
    "calculation a line from it and prints each answer; the exit status is that\n"
    "of the first line that failed, each line's as the command line gives it.\n"
    "\n"
    "With no arguments on a terminal corbisal shows its help and goes resident:\n"
    "F12 (or Shift-Ctrl-M where the terminal tells it from Enter) then opens the\n"
    "calculator over the calculation before the cursor. CORBISAL_HOTKEY names a\n"
    "key to use instead of F12 (for example CORBISAL_HOTKEY=ctrl+alt+c) where\n"
    "the terminal can send it; the help says so where it cannot.\n"
    "\n"
    "Exit status: 0 success; 1 syntax error; 2 missing ); 3 blank line;\n"
    "4 numeric error. The manual page corbisal(1) describes the calculations.\n";

}  // namespace

// A const at namespace scope is local to its source file by default; the extern declaration in the
// included header is what lets corbisal_main link to it.
const ProgramInfo corbisal_info{"corbisal", usage_text};
