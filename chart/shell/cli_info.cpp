// The chart program's --help and --version texts.
#include "chart/shell/cli_info.h"


namespace {

// Holds the fixed help text and pairs it with the program's name in peltrane_info, which
// answer_program_info takes to answer --help. The text is also checked by cli_info_test.cpp, so
// its layout matters: an option must follow two spaces or a comma and a space, and end at a space,
// =, comma or line end. The keys must stay in one paragraph that begins with "Keys:" and ends at
// the first blank line, with each key letter standing alone, as in "V bar".
constexpr const char usage_text[] =
    "Usage: peltrane [OPTION]... [DATAFILE [SCRIPT]]\n"
    "Draw a data file or a CSV or TSV table as a bar, scatter or line chart;\n"
    "single keys and small menus change the chart, save it as an MSP bitmap or a\n"
    "PNG picture, and save the document as a data file or its table as CSV.\n"
    "\n"
    "  DATAFILE   the data file to read (default GRAPH.ME; - reads standard input);\n"
    "             a name ending in .csv or .tsv is read as a table\n"
    "  SCRIPT     a keystroke script that supplies every key and typed answer;\n"
    "             a line end or _ is Enter, ^ is Escape; an empty line ends it\n"
    "\n"
    "  -o FILE              save the picture and end, without a window or keys:\n"
    "                       PNG for a name ending in .png, else MSP; - writes PNG\n"
    "                       to standard output (the script, if any, runs first)\n"
    "      --kind=KIND      bar, scatter or line, as the keys V, S and L\n"
    "      --layout=LAYOUT  GRC, GCR, GR, GC or XY, as the Data menu\n"
    "      --3d, --no-3d    3d depth on or off, as the key 3\n"
    "      --display=MODE   the display mode, as FG_DISPLAY (HERC, VGA12, ...)\n"
    "      --input=FORMAT   read DATAFILE as csv, tsv or data, whatever its name\n"
    "      --               every word after it is a file name\n"
    "      --help           display this help and exit\n"
    "      --version        output version information and exit\n"
    "\n"
    "Keys: V bar, S scatter, L line, 3 3d, A axes, T titles, R regression,\n"
    "D data layout, K key, F files, X exchange, M hide menu, Q quit.\n"
    "\n"
    "FG_DISPLAY chooses the display mode (default VGA12). Without DISPLAY or\n"
    "WAYLAND_DISPLAY the chart is drawn in the terminal when standard input and\n"
    "output are one; otherwise offscreen, keys coming from the terminal, or from\n"
    "the script only when standard input is not a terminal.\n"
    "PELTRANE_MONITOR=window|terminal|offscreen forces where it is shown, and\n"
    "kitty|sixel|cells|text one way of the terminal's: pictures, characters\n"
    "(words as text, ink as dots), or plain text lines for TERM=dumb.\n"
    "\n"
    "Example: peltrane -o chart.png --kind=scatter --3d GRAPH.ME\n"
    "\n"
    "Exit status: 0 after Q, 1 after a fatal error, a wrong command line, or\n"
    "with neither a script nor a keyboard, 2 when a save failed.\n"
    "The manual page peltrane(1) describes the keys, menus and file formats.\n";

}  // namespace

// A const at namespace scope is normally private to its source file; the extern declaration in
// cli_info.h is what lets other files link to this one, so that include has to stay. The text is a
// static array, so the pointer kept here is good for the whole run.
const ProgramInfo peltrane_info{"peltrane", usage_text};
