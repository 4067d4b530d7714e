// The chart program's command line: the data file, the keystroke script, and
// the options that set up the chart and save its picture in one command.
#pragma once

#include <cstddef>
#include <cstdint>

struct CommandLine {
    const char* data_file = "GRAPH.ME";   // "-": standard input
    const char* script = nullptr;         // null: no keystroke script
    const char* output = nullptr;         // -o: save the picture here and end ("-": stdout)
    int16_t kind = -1;                    // --kind: a ChartKind; -1 as the file says
    int16_t layout = -1;                  // --layout: a DataLayout; -1 as the file says
    int16_t threed = -1;                  // --3d 1, --no-3d 0; -1 as the file says
    const char* display = nullptr;        // --display: a FG_DISPLAY name
    int input = -1;                       // --input: a TableFormat; -1 from the file's name
};

// Reads the words after the program name. The first word that is not an
// option is the data file; with exactly two such words the second is the
// script, with more than two the rest are ignored. "--" ends the options; a
// lone "-" is a word. Returns null when the line was read, else the message
// for standard error (one line, with its newline) and line is not to be used.
const char* parse_command_line(int argc, const char* const* argv, CommandLine& line);

// The name of every option the parser takes ("-o", "--kind", ...), in the
// order of its tables, then a null.
const char* const* command_line_options();
