// The chart program's --help, as a whole.
#include "chart/shell/cli_info.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string help_text()
{
    FILE* out = std::tmpfile();
    const char* argv[] = {"peltrane", "--help"};
    EXPECT_TRUE(answer_program_info(2, argv, peltrane_info, out));
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

TEST(Usage, TextIsExact)
{
    EXPECT_EQ(help_text(),
              "Usage: peltrane [OPTION]... [DATAFILE [SCRIPT]]\n"
              "Draw a data file as a bar, scatter or line chart; single keys and small\n"
              "menus change the chart, save it as an MSP bitmap or a PNG picture, and save\n"
              "the document as a data file.\n"
              "\n"
              "  DATAFILE   the data file to read (default GRAPH.ME; - reads standard input)\n"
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
              "The manual page peltrane(1) describes the keys, menus and file formats.\n");
}

}  // namespace
