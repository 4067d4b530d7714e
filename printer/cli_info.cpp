// The printing utility's --help and --version texts.
#include "printer/cli_info.h"


namespace {

// Holds the help text as one constant string and joins it to the program's name in tasselin_info;
// nothing is printed or decided here. The compiler joins the adjacent literals, so each line must
// end in its own \n, and the columns are lined up by spaces alone. The defaults, option letters
// and exit statuses are plain words in this text, so a change to the code that sets them must be
// repeated here by hand.
constexpr const char usage_text[] =
    "Usage: tasselin MSPFILE [OUTFILE] [/I /P /Sx /Lx /F0 /H /D]\n"
    "  or:  tasselin --preview=FILE.png MSPFILE [/I /P /Sx /Lx /F0 /H /D]\n"
    "  or:  tasselin --preview=FILE.png --from-printer-file PRINTERFILE\n"
    "Print a monochrome picture (MSP, PNG or PBM) on an ESC/P dot-matrix\n"
    "printer, or into OUTFILE, which is replaced only once it is complete. The\n"
    "default output PRN (also LPT1, any case, with or without a colon) goes to\n"
    "the print spooler through lp -o raw. MSPFILE - reads standard input,\n"
    "OUTFILE - writes standard output.\n"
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
    "      --preview=FILE.png  write a picture of the printed page instead; a\n"
    "                          stream longer than a sheet gives one a sheet:\n"
    "                          FILE-1.png, FILE-2.png, ...\n"
    "      --from-printer-file the input is printer bytes, to preview\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Exit status: 0 printed; 1 usage, or the picture cannot be opened or is too\n"
    "short; 2 out of memory; 3 the output cannot be created; 4 error reading the\n"
    "file; 5 error writing the output. Errors go to standard error.\n"
    "The manual page tasselin(1) has the details.\n";

}  // namespace

// The values go in by position, name first and text second. The text is a static array, so it
// stays valid as long as the program runs.
const ProgramInfo tasselin_info{"tasselin", usage_text};
