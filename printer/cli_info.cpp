// The printing utility's --help and --version texts.
#include "printer/cli_info.h"


namespace {

constexpr const char usage_text[] =
    "Usage: tasselin MSPFILE [OUTFILE] [/I /P /Sx /Lx /F0 /H /D]\n"
    "Print a monochrome MSP picture on an ESC/P dot-matrix printer, or into\n"
    "OUTFILE. The default output PRN (also LPT1, any case, with or without a\n"
    "colon) goes to the print spooler through lp -o raw.\n"
    "\n"
    "Options begin with / or -, in any letter case, and may stand anywhere; an\n"
    "argument holding a second / (such as /home/user/chart.msp) is a file name.\n"
    "  /I         send ESC 2 after the line-spacing command\n"
    "  /P         print turned a quarter turn, in bands of 8 dots\n"
    "  /H         print turned a quarter turn, in bands of 24 dots\n"
    "  /D         single density in the turned layouts\n"
    "  /Sx        x spaces of margin before every band (default 6)\n"
    "  /Lx        line spacing x of ESC A (default 8)\n"
    "  /F0        no line feed after each band\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Exit status: 0 printed; 1 usage, or the MSP file cannot be opened or is too\n"
    "short; 2 out of memory; 3 the output cannot be created; 4 error reading the\n"
    "file; 5 error writing the output.\n"
    "The manual page tasselin(1) has the details.\n";

}  // namespace

const ProgramInfo tasselin_info{"tasselin", usage_text};
