// The printing utility's command line: settings, names and the usage text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How the picture is printed; set once from the command line.
struct PrintSettings {
    int16_t esc2_after_spacing = 0;  // /I
    int16_t rotate_8dot = 0;         // /P
    int16_t rotate_24dot = 0;        // /H, wins over /P
    int16_t single_density = 0;      // /D
    int16_t margin_spaces = 6;       // /Sx
    int16_t line_spacing = 8;        // /Lx
    int16_t line_feed = 1;           // /Fx
};

struct CommandLine {
    PrintSettings settings;
    const char* msp_name = nullptr;   // "-" is standard input
    const char* output_name = "PRN";  // "-" is standard output
    bool output_given = false;
    const char* preview_name = nullptr;  // --preview=FILE: a PNG instead of printer bytes
    bool from_printer_file = false;      // --from-printer-file: the input is printer bytes
    std::vector<std::string> ignored;    // options that are none of ours, in order
    std::string error;                   // a command line that cannot be run, and why
};

extern const char USAGE_TEXT[];

// A "/" or "-" followed by anything but another "/": absolute paths are names.
bool is_option(const char* argument);
// Applies one option; false (nothing changed) for unknown letters and a lone "/".
bool apply_option(const char* option, PrintSettings& settings);
// Options anywhere; the first name is the MSP file, the second the output.
CommandLine parse_command_line(int argc, const char* const* argv);
